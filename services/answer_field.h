#pragma once
// One named value of a service's answer text "name=value&name=value".
#include <string>

// The value after "&<name>=" in "&" + text, up to the next "&" or the end; empty when the name is
// not there. Nothing is decoded.
std::string GetField(const std::string& text, const std::string& name);
