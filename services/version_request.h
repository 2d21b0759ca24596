#pragma once
// The version request of the update check: one enciphered post to the version service naming the
// tool, answered with the newest versions of the tool and the updater.
#include <string>

#include "net/form_transport.h"
#include "services/version_answer.h"

constexpr const char* kToolSign = "speedmorla";
constexpr const char* kVersionServicePath = "/Interfaces/gettoolver.aspx";
constexpr const char* kVersionKey = "zxcv#^!hgf517@(";

// The challenge of one request from its two random pieces: R2 then R1.
std::string VersionChallenge(const std::string& r1, const std::string& r2);

// The key string followed by the challenge.
std::string VersionRequestKey(const std::string& challenge);

// "data=" + R1 + hex ciphertext of (challenge + "toolsign=" + URL-encoded tool sign) + R2.
std::string VersionRequestBody(const std::string& r1, const std::string& r2);

// Sends one request with a fresh challenge to the version service; true with the service's values
// when every check of the answer holds.
bool RequestToolVersion(FormTransport& transport, ToolVersion& version);
