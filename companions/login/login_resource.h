#pragma once
// Resource identifiers of the login library's own resource script; its pictures keep the tool's
// numbers (res/resource.h).

#define IDD_LOGIN_DIALOG 400
#define IDS_LOGIN_CAPTION 401
#define IDS_LOGIN_ACCOUNT 402
#define IDS_LOGIN_PASSWORD 403
#define IDS_LOGIN_EMPTY 404
#define IDS_LOGIN_WORKING 405
#define IDS_LOGIN_REFUSED 406
#define IDS_LOGIN_OFFLINE 407
#define IDC_LOGIN_DLG_ACCOUNT 1401
#define IDC_LOGIN_DLG_PASSWORD 1402
#define IDC_LOGIN_DLG_STATUS 1403
