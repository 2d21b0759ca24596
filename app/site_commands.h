#pragma once
// The main window's commands that open a page of the tool's site: the forum thread (the title's
// IDC_FORUM button, also behind the feedback link), and the menu's ID_MENU_MICROBLOG,
// ID_MENU_USER_GROUP, ID_MENU_FORUM and ID_MENU_HOME.
#include <string>

#include "platform/shell.h"

struct SiteCommand {
  unsigned id;
  const char* path;
  const char* verb;  // "" for the shell's default verb
  int show;          // the shell's show command
};

extern const SiteCommand kSiteCommands[5];

// The site's address with the path appended.
std::string SiteAddress(const char* path);

// Hands the command's page to the shell; false when the command opens no page of the site.
bool OpenSitePage(platform::Shell& shell, unsigned id);
