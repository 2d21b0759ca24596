#pragma once
// Resource identifiers shared by the resource script and the code.

#define IDD_MAIN 102
#define IDS_CAPTION 102
#define IDC_MAIN_HEADLINE 1100
#define IDC_MAIN_NOTE 1101
