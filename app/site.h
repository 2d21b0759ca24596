#pragma once
// The tool's web site: one host for its home page, forum, microblog and group pages, and the
// web service. Every address the tool opens or asks is built from these.

constexpr const char* kSiteHost = "www.tavrix.example";
constexpr const char* kSiteUrl = "http://www.tavrix.example";

// Paths on the site.
constexpr const char* kHomePagePath = "/";
constexpr const char* kForumThreadPath = "/forum.php?mod=viewthread&tid=525292 ";
constexpr const char* kForumBoardPath = "/forum.php?mod=forumdisplay&fid=298";
constexpr const char* kMicroblogPath = "/weibo";
constexpr const char* kUserGroupPath = "/group/join";
