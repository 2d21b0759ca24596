#pragma once
// The version service as tests play it: the challenge taken from the request body's pieces, and
// an answer built from it.
#include <functional>
#include <string>
#include <vector>

#include "net/form_transport.h"

// The service's side: the challenge from the body's pieces, and an answer built from it.
struct VersionService {
  std::function<std::vector<std::string>(const std::string& challenge)> answer;
  bool sent = true;
  std::vector<std::string> challenges;

  bool operator()(const FormRequest& request, FormResponse& response) {
    const std::string& body = request.body;
    challenges.push_back(body.substr(body.size() - 4) + body.substr(5, 4));
    response.status = 404;  // the plain post does not look at the status
    response.lines = answer(challenges.back());
    return sent;
  }
};
