#pragma once
// Form posts to the tool's web service over a form transport: the plain post, the post to a full
// URL and the enciphered query. Each call blocks until its exchange is over.
#include <string>

#include "net/form_transport.h"

// Posts `body` to `path` on `server` (default port) and appends every answer line, without line
// ends, to `answer`. 1 once sent and read, whatever the HTTP status; 0 on a network failure.
int PostForm(FormTransport& transport, std::string& answer, const std::string& body, const std::string& path,
             const std::string& server);

// Posts `body` to an http:// URL. 1 with the answer's first line for a status from 200 to 299;
// 0 for a bad URL, a network failure or any other status, leaving `answer` untouched.
int HttpPostForm(FormTransport& transport, const std::string& url, const std::string& body, std::string& answer);

// Posts `text` enciphered under `key` and a fresh 8-digit salt to `url`. 1 with the deciphered,
// decoded answer when the service accepted the query; 0 otherwise.
int SecureQuery(FormTransport& transport, const std::string& text, const std::string& url, const std::string& key,
                std::string& answer);
