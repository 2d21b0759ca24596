#include "app/site_commands.h"

#include "base/site.h"

const SiteCommand kSiteCommands[5] = {
    {1034, kForumThreadPath, "open", 1}, {32773, kMicroblogPath, "", 1}, {32774, kUserGroupPath, "", 1},
    {32775, kForumBoardPath, "", 1},     {32776, kHomePagePath, "", 1},
};

std::string SiteAddress(const char* path) { return std::string(kSiteUrl) + path; }

bool OpenSitePage(platform::Shell& shell, unsigned id) {
  for (const SiteCommand& command : kSiteCommands) {
    if (command.id != id) continue;
    shell.Open(command.verb, SiteAddress(command.path), command.show);
    return true;
  }
  return false;
}
