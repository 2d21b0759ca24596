#pragma once
// Resource identifiers shared by the resource script and the code.

#define IDR_MAINFRAME 128

// Dialog templates
#define IDD_MAIN 102

// Strings
#define IDS_CAPTION 102

// Pictures ("PNG")
#define IDB_FRAME 137
#define IDB_START_GAME 145
#define IDB_BUTTON 146
#define IDB_LOGO 153
#define IDB_TAB_BONUS 160
#define IDB_TAB_NEWS 161
#define IDB_TAB_NAMING 162
#define IDB_TAB_CHECKED 163
#define IDB_TAB_HOVER 164
#define IDB_TAB_VIDEO 165
#define IDB_F4_HINT 169
#define IDB_SCREENSHOT 170
#define IDB_HEADER 171
#define IDB_TITLE_MINIMIZE 172
#define IDB_TITLE_FORUM 173
#define IDB_TITLE_HIDE 174
#define IDB_TITLE_MENU 175
#define IDB_DIALOG 182
#define IDB_DIALOG_CLOSE 183
#define IDB_TIP 187
#define IDB_TAB_SIGNATURE 189
#define IDB_DOWNLOAD 190
#define IDB_ACCELERATOR 192
#define IDB_PANEL_CLOSE 193
#define IDB_TAB_GIFTS 198
#define IDB_LOGIN 200
#define IDB_SIGN_IN 201

// Animations ("GIFTYPE")
#define IDG_DOWNLOAD 194
#define IDG_USER 199

// Controls of the main window
#define IDC_MINIMIZE 1003
#define IDC_MENU 1013
#define IDC_HIDE 1027
#define IDC_FORUM 1034

// Game path dialog and the main window's ways into it
#define IDD_PATH 135
#define IDC_PATH_EDIT 1017
#define IDC_PATH_BROWSE 1018
#define IDC_PATH_SAVE 1019
#define IDC_PATH_TITLE 1036
#define IDC_PATH_HEADING 1037
#define IDC_SCREENSHOT 1007
#define IDC_START_GAME 1012
#define ID_MENU_PATH 32771
