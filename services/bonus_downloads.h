#pragma once
// The experience-bonus downloads, each run on a worker of its own: the café client's archive,
// unpacked beside the tool into its own folder only, and the PC manager's installer, started once
// it is whole. Progress goes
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
constexpr const char* kCafeFolder = "Netgild";
constexpr const char* kCafeProcess = "netgild.exe";
constexpr const char* kPcManagerInstaller = "QQPCInstaller.exe";
constexpr const char* kPcManagerInstallerPath = "/invc/qqpcmgr/other/QQPCInstaller.exe";

// The café client's program in the tool's folder `appPath` (with its trailing separator).
std::string CafeClientPath(const std::string& appPath);

// What the café download's worker hands back.
enum class CafeDownloadOutcome { kUnpacked, kDownloadFailed, kUnpackFailed };

// Downloads `url` with force into the tool's folder `appPath` (with its trailing separator) as
// "Netgild.zip", unpacks it there when the download is whole, and deletes it in every case.
// The archive may hold the folder Netgild only: any other entry refuses it whole, so it can never
// replace the tool's settings, its updater or a library beside it. The unpacked folder replaces
// what an earlier attempt left there, and a client that is not whole afterwards (an entry failed,
// the disk filled, no program in it) leaves no folder behind.
CafeDownloadOutcome CafeDownloadProc(CHttpDownload& engine, platform::MessageTarget& panel, const std::string& url,
                                     const std::string& appPath);

// Downloads the installer at `url` anew into the tool's folder and starts it once it is whole; the
// download engine's result.
int PcManagerDownloadProc(platform::MessageTarget& panel, platform::Processes& processes, const std::string& url,
                          const std::string& appPath);
