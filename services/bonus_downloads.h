#pragma once
// The experience-bonus downloads, each run on a worker of its own: the café client's archive,
// unpacked beside the tool, and the PC manager's installer, started once it is whole. Progress goes
// to the bonus panel as the download engine's messages, sent while the worker waits.
#include <cstdint>
#include <string>

#include "net/http_download.h"
#include "platform/message_target.h"
#include "platform/processes.h"

// The panel's progress messages.
constexpr unsigned WM_CAFE_PROGRESS = 0x0401;
constexpr unsigned WM_PCMGR_PROGRESS = 0x0595;

// Files beside the tool and their paths on the download servers.
constexpr const char* kCafeArchive = "Netgild.zip";
constexpr const char* kCafeArchivePath = "/tvo/tvotools/qqfc/Netgild.zip";
constexpr const char* kCafeClient = "Netgild\\netgild.exe";
constexpr const char* kCafeProcess = "netgild.exe";
constexpr const char* kPcManagerInstaller = "QQPCInstaller.exe";
constexpr const char* kPcManagerInstallerPath = "/invc/qqpcmgr/other/QQPCInstaller.exe";

// What the café download's worker hands back.
enum class CafeDownloadOutcome { kUnpacked, kDownloadFailed, kUnpackFailed };

// Downloads `url` with force into the tool's folder `appPath` (with its trailing separator) as
// "Netgild.zip", unpacks it there when the download is whole, and deletes it in every case.
CafeDownloadOutcome CafeDownloadProc(CHttpDownload& engine, platform::MessageTarget& panel, const std::string& url,
                                     const std::string& appPath);

// Downloads the installer at `url` anew into the tool's folder and starts it once it is whole; the
// download engine's result.
int PcManagerDownloadProc(platform::MessageTarget& panel, platform::Processes& processes, const std::string& url,
                          const std::string& appPath);
