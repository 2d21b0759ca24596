#pragma once
/* The one host of the tool's web site, its service and the partner pages; shared by the code
   and the string table. */
#define TAVRIX_SITE_HOST "www.tavrix.example"
#define TAVRIX_SITE_URL "http://" TAVRIX_SITE_HOST
