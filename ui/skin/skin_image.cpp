#include "ui/skin/skin_image.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "ui/framework/win_app.h"

namespace {

// Copies a decoded picture so that it no longer needs its source.
SkinPicture Detached(Gdiplus::Bitmap* source) {
  std::unique_ptr<Gdiplus::Bitmap> decoded(source);
  if (!decoded || decoded->GetLastStatus() != Gdiplus::Ok || decoded->GetWidth() == 0) return nullptr;
  const INT width = static_cast<INT>(decoded->GetWidth());
  const INT height = static_cast<INT>(decoded->GetHeight());
  auto copy = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
  if (copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
  Gdiplus::Graphics graphics(copy.get());
  graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  graphics.DrawImage(decoded.get(), Gdiplus::Rect(0, 0, width, height), 0, 0, width, height, Gdiplus::UnitPixel);
  return copy;
}

SkinPicture LoadBitmapResource(UINT nID) {
  HBITMAP bitmap = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nID));
  if (bitmap == nullptr) return nullptr;
  SkinPicture picture = Detached(Gdiplus::Bitmap::FromHBITMAP(bitmap, nullptr));
  DeleteObject(bitmap);
  return picture;
}

SkinPicture LoadRawResource(UINT nID, LPCSTR type) {
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(nID), type);
  if (resource == nullptr) return nullptr;
  const void* data = LockResource(LoadResource(module, resource));
  return data == nullptr ? nullptr : LoadPictureFromMemory(data, SizeofResource(module, resource));
}

}  // namespace

SkinPicture LoadSkinImage(UINT nID, LPCSTR type, Gdiplus::RotateFlipType rotate) {
  if (nID == 0) return nullptr;
  const bool bitmap = !IS_INTRESOURCE(type) && lstrcmpiA(type, "Bitmap") == 0;
  SkinPicture picture = bitmap ? LoadBitmapResource(nID) : LoadRawResource(nID, type);
  if (picture && rotate != Gdiplus::RotateNoneFlipNone) picture->RotateFlip(rotate);
  return picture;
}

SkinPicture LoadSkinImageFile(const std::string& path, Gdiplus::RotateFlipType rotate) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return nullptr;
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  SkinPicture picture = LoadPictureFromMemory(bytes.data(), bytes.size());
  if (picture && rotate != Gdiplus::RotateNoneFlipNone) picture->RotateFlip(rotate);
  return picture;
}

SkinPicture LoadPictureFromMemory(const void* data, std::size_t size) {
  if (data == nullptr || size == 0) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
  if (block == nullptr) return nullptr;
  std::memcpy(block, data, size);
  return LoadPictureFromGlobal(block, size);
}

SkinPicture LoadPictureFromGlobal(HGLOBAL block, std::size_t size) {
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
    GlobalFree(block);
    return nullptr;
  }
  ULARGE_INTEGER length;
  length.QuadPart = size;
  stream->SetSize(length);
  SkinPicture picture = Detached(Gdiplus::Bitmap::FromStream(stream));
  stream->Release();
  return picture;
}
