#pragma once
// The single-instance rule: a 1024-byte named block whose first four bytes hold the
// running instance's main window handle (low 32 bits, little-endian), 0 until it exists.
#include <atomic>
#include <bit>
#include <cstdint>

constexpr const char* kInstanceMappingName = "*_QuorrelIsRunning@@_*";
constexpr std::uint32_t kInstanceMappingSize = 1024;

// The window handle's place in the block. Another instance reads it while this one writes, so it
// is written and read whole, in one aligned 4-byte access; the block itself starts on a page.
constexpr std::uint32_t kInstanceWindowOffset = 0;
static_assert(kInstanceWindowOffset % std::atomic_ref<std::uint32_t>::required_alignment == 0);
static_assert(std::endian::native == std::endian::little, "the block holds the handle little-endian");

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
