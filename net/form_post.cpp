/*
 * Builds a FormRequest and hands it to the transport, which blocks. PostForm collects every answer
 * line. HttpPostForm splits a URL into its parts and accepts only a 2xx status. SecureQuery
 * enciphers the text under a fresh salt, posts it through HttpPostForm and checks the reply with
 * that same salt.
 */
#include "net/form_post.h"

#include <cstdint>

#include "codec/random_text.h"
#include "net/form_data.h"
#include "net/http_download.h"
#include "platform/debug_output.h"

namespace {

constexpr char kFormContentType[] = "Content-Type: application/x-www-form-urlencoded";
constexpr char kAcceptAny[] = "Accept: */*";

}  // namespace

int PostForm(FormTransport& transport, std::string& answer, const std::string& body, const std::string& path,
             const std::string& server) {
  // Port 0 selects the default port; only the content type header is sent.
  const FormRequest request{server, 0, path, {kFormContentType}, body};
  FormResponse response;
  if (!transport.Post(request, response)) {
    platform::WriteDebugOutput("chucuole ~!");
    return 0;
  }
  // Lines are appended to what answer already holds, with nothing between them.
  for (const std::string& line : response.lines) answer += line;
  platform::WriteDebugOutput("PostKeyInformation:end");
  return 1;
}

int HttpPostForm(FormTransport& transport, const std::string& url, const std::string& body, std::string& answer) {
  FormRequest request{{}, 0, {}, {kFormContentType, kAcceptAny}, body};
  if (!CHttpDownload::ParseURL(url, request.server, request.path, request.port)) return 0;
  FormResponse response;
  if (!transport.Post(request, response)) return 0;
  if (response.status < 200 || response.status > 299) return 0;
  // A 2xx response with no lines gives an empty answer.
  answer = response.lines.empty() ? std::string() : response.lines.front();
  return 1;
}

int SecureQuery(FormTransport& transport, const std::string& text, const std::string& url, const std::string& key,
                std::string& answer) {
  // Each call uses a new salt, so only a reply that echoes this salt passes the check.
  const std::string salt = RandomHexText(8);
  std::string reply;
  if (!HttpPostForm(transport, url, EncodeFormData(text, key, salt), reply)) return 0;
  return CheckSecureReply(reply, key, salt, answer) ? 1 : 0;
}
