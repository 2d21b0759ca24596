/*
 * Gives the three browser pages their addresses. News and video read an entry from the encrypted
 * data file and fall back to the site URL plus their default path. Naming always uses the site URL
 * plus its path.
 */
#include "app/win32/tab_page_dlgs.h"

#include <utility>

#include "base/app_path.h"
#include "base/data_file.h"
#include "base/site.h"
#include "res/resource.h"

namespace {

// A missing entry yields kSiteUrl + defaultPath. The data file is looked up under g_strAppPath, so
// that path must be set before these pages ask for an address.
std::string DataFileAddress(const char* entry, const char* defaultPath) {
  return GetEncryptedProfileString(kDataFileSection, entry, std::string(kSiteUrl) + defaultPath, kDataFileKey,
                                   g_strAppPath + kDataFileName);
}

}  // namespace

CNewsPageDlg::CNewsPageDlg(CWnd* pParent, TabNameSelector selectTab)
    : CBrowserPageDlg(IDD_NEWS_PAGE, IDC_NEWS_BROWSER, pParent, std::move(selectTab)) {}

std::string CNewsPageDlg::PageAddress() const { return DataFileAddress(kNewsPageEntry, kNewsPagePath); }

CNamingPageDlg::CNamingPageDlg(CWnd* pParent, TabNameSelector selectTab)
    : CBrowserPageDlg(IDD_NAMING_PAGE, IDC_NAMING_BROWSER, pParent, std::move(selectTab)) {}

std::string CNamingPageDlg::PageAddress() const { return std::string(kSiteUrl) + kNamingPagePath; }

CVideoPageDlg::CVideoPageDlg(CWnd* pParent, TabNameSelector selectTab)
    : CBrowserPageDlg(IDD_VIDEO_PAGE, IDC_VIDEO_BROWSER, pParent, std::move(selectTab)) {}

std::string CVideoPageDlg::PageAddress() const { return DataFileAddress(kVideoPageEntry, kVideoPagePath); }
