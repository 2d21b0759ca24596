#pragma once
// The tool's own window messages that pass between its windows and other programs: fixed
// numbers, not registered ones.

constexpr unsigned WM_UPDATE_EXIT = 0x0593;      // the updater: end the process at once
constexpr unsigned WM_UPDATE_LAUNCH = 0x0594;    // the update check: start the updater
constexpr unsigned WM_PANEL_LINK = 0x0D63;       // a page's link: 1 to 6 a tab, 7 the login
constexpr unsigned WM_LOGIN_STATE = 0x0D68;      // the login panel: 0 logged in (lParam the account), 1 out
constexpr unsigned WM_LOGIN_REQUEST = 0x0D69;    // to the login panel: show the login
constexpr unsigned WM_LOGOUT_REQUEST = 0x0D6A;   // to the login panel: log out
