#pragma once
// The tool's web site: its home page, forum, microblog and group pages, and the web service.
// Every address the tool opens or asks is built from the host below.
#include "res/site_host.h"

constexpr const char* kSiteHost = TAVRIX_SITE_HOST;
constexpr const char* kSiteUrl = TAVRIX_SITE_URL;

// Paths on the site.
constexpr const char* kHomePagePath = "/";
constexpr const char* kForumThreadPath = "/forum.php?mod=viewthread&tid=525292 ";
constexpr const char* kForumBoardPath = "/forum.php?mod=forumdisplay&fid=298";
constexpr const char* kMicroblogPath = "/weibo";
constexpr const char* kUserGroupPath = "/group/join";
constexpr const char* kSideBrowserPath = "/Utility/UtilityPage.shtml";
constexpr const char* kNewsPagePath = "/Information/NewList.shtml";
constexpr const char* kNamingPagePath = "/GetName/GetName.aspx";
constexpr const char* kVideoPagePath = "/tvo/index.shtml";
constexpr const char* kPcManagerHomePath = "/qqpcmgr/";
constexpr const char* kMembershipPath = "/act/a20110609vip/growup.shtml";
