#pragma once
// The single-instance rule: a 1024-byte named block whose first four bytes hold the
// running instance's main window handle (low 32 bits, little-endian), 0 until it exists.
#include <cstdint>

constexpr const char* kInstanceMappingName = "*_QuorrelIsRunning@@_*";
constexpr std::uint32_t kInstanceMappingSize = 1024;

struct InstanceBlock {
  void* mapping = nullptr;
  unsigned char* view = nullptr;  // null when the block could not be mapped
  bool anotherInstanceRuns = false;
};

// Creates the block, or opens it when another instance made it first, and maps it.
InstanceBlock OpenInstanceBlock(const char* name = kInstanceMappingName);

// The window handle another instance published; 0 when none or nothing is mapped.
std::uint32_t PublishedWindow(const InstanceBlock& block);

// Writes the own main window's handle into the block; does nothing without a view.
void PublishOwnWindow(const InstanceBlock& block, std::uint32_t window);
