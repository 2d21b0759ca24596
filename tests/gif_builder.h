#pragma once
// Small GIF files for tests, built block by block. The image data is real LZW (every code a
// literal, the table cleared before it grows), so the system's decoders read the pictures.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

struct TestGifFrame {
  int left = 0;
  int top = 0;
  int width = 1;
  int height = 1;
  std::uint8_t colorIndex = 0;  // every pixel of the frame
  bool control = true;          // with a graphic control extension
  int delay = 10;
  int disposal = 0;
};

class TestGif {
 public:
  // A logical screen with a global colour table of four colours (RGB).
  TestGif(int width, int height, std::vector<std::uint32_t> colors = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}) {
    Text("GIF89a");
    Word(width);
    Word(height);
    Byte(0x81);  // global table of 4 entries
    Byte(0);
    Byte(0);
    for (std::uint32_t color : colors) {
      Byte(color >> 16);
      Byte(color >> 8);
      Byte(color);
    }
  }

  TestGif& Frame(const TestGifFrame& frame) {
    if (frame.control) Control(frame.delay, frame.disposal);
    Byte(0x2C);
    Word(frame.left);
    Word(frame.top);
    Word(frame.width);
    Word(frame.height);
    Byte(0);
    Byte(kMinCodeSize);
    SubBlocks(Lzw(std::vector<std::uint8_t>(static_cast<std::size_t>(frame.width) * frame.height, frame.colorIndex)));
    return *this;
  }

  TestGif& Control(int delay, int disposal) {
    Bytes({0x21, 0xF9, 0x04, static_cast<std::uint8_t>(disposal << 2)});
    Word(delay);
    Bytes({0x00, 0x00});
    return *this;
  }

  TestGif& Comment(const std::string& text) {
    Bytes({0x21, 0xFE});
    SubBlocks(std::vector<std::uint8_t>(text.begin(), text.end()));
    return *this;
  }

  // Looping, as animation tools write it.
  TestGif& Application() {
    Bytes({0x21, 0xFF, 0x0B});
    Text("NETSCAPE2.0");
    Bytes({0x03, 0x01, 0x00, 0x00, 0x00});
    return *this;
  }

  TestGif& Raw(std::vector<std::uint8_t> bytes) {
    Bytes(bytes);
    return *this;
  }

  std::vector<std::uint8_t> Trailer() const {
    std::vector<std::uint8_t> data = m_data;
    data.push_back(0x3B);
    return data;
  }
  const std::vector<std::uint8_t>& Data() const { return m_data; }

 private:
  static constexpr int kMinCodeSize = 2;

  void Byte(unsigned value) { m_data.push_back(static_cast<std::uint8_t>(value)); }
  void Word(int value) {
    Byte(value & 0xFF);
    Byte((value >> 8) & 0xFF);
  }
  void Bytes(const std::vector<std::uint8_t>& bytes) { m_data.insert(m_data.end(), bytes.begin(), bytes.end()); }
  void Text(const std::string& text) {
    for (char c : text) Byte(static_cast<unsigned char>(c));
  }

  void SubBlocks(const std::vector<std::uint8_t>& bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += 255) {
      const std::size_t length = std::min<std::size_t>(255, bytes.size() - at);
      Byte(static_cast<unsigned>(length));
      m_data.insert(m_data.end(), bytes.begin() + at, bytes.begin() + at + length);
    }
    Byte(0);
  }

  // Codes of kMinCodeSize + 1 bits: a clear code, at most two literals, a clear code, ...
  static std::vector<std::uint8_t> Lzw(const std::vector<std::uint8_t>& pixels) {
    const unsigned clear = 1u << kMinCodeSize;
    std::vector<unsigned> codes{clear};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (i > 0 && i % 2 == 0) codes.push_back(clear);
      codes.push_back(pixels[i]);
    }
    codes.push_back(clear + 1);
    std::vector<std::uint8_t> bytes;
    unsigned bits = 0;
    int count = 0;
    for (unsigned code : codes) {
      bits |= code << count;
      count += kMinCodeSize + 1;
      while (count >= 8) {
        bytes.push_back(static_cast<std::uint8_t>(bits));
        bits >>= 8;
        count -= 8;
      }
    }
    if (count > 0) bytes.push_back(static_cast<std::uint8_t>(bits));
    return bytes;
  }

  std::vector<std::uint8_t> m_data;
};
