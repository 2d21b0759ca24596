#pragma once
// Resource identifiers of the tests of the About box and the hover tips.

#define IDD_TIP_HOST 2501

#define IDC_TH_SHOT 2511
#define IDC_TH_F4 2512
#define IDC_TH_PLAIN 2513
