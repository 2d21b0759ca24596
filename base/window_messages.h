#pragma once
// The tool's own window messages that pass between its windows and other programs: fixed
// numbers, not registered ones.

constexpr unsigned WM_RUN_ADD_REPRESS = 0x07E8;    // another program: re-press the up arrow once
constexpr unsigned WM_UPDATE_EXIT = 0x0593;        // the updater: end the process at once
constexpr unsigned WM_UPDATE_LAUNCH = 0x0594;      // the update check: start the updater
constexpr unsigned WM_PANEL_LINK = 0x0D63;         // a page's link: 1 to 6 a tab, 7 the login
constexpr unsigned WM_DOWNLOAD_PROGRESS = 0x0D64;  // the download engine: progress of the download dialog
constexpr unsigned WM_DANCE_HOTKEY = 0x0D65;       // the dance settings: re-read them, re-register the hotkey
constexpr unsigned WM_ROOM_RENAME = 0x0D66;        // the room rename settings: wParam the switch
constexpr unsigned WM_TAP_ARROW = 0x0D67;          // another program: wParam 1-4 an arrow, else a key
constexpr unsigned WM_LOGIN_STATE = 0x0D68;        // the login panel: 0 logged in (lParam the account), 1 out
constexpr unsigned WM_LOGIN_REQUEST = 0x0D69;      // to the login panel: show the login
constexpr unsigned WM_LOGOUT_REQUEST = 0x0D6A;     // to the login panel: log out
