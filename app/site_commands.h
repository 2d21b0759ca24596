#pragma once
// The main window's commands that open a page of the tool's site: the forum thread (title
// button 1034, also behind the feedback link), the microblog, the user group, the forum board
// and the home page.
#include <string>

struct SiteCommand {
  unsigned id;
  const char* path;
  const char* verb;  // "" for the shell's default verb
  int show;          // the shell's show command
};

extern const SiteCommand kSiteCommands[5];

// The site's address with the path appended.
std::string SiteAddress(const char* path);
