#pragma once
// Reads a PNG into straight RGBA bytes (screenshots in tests and tools); SDL stays behind this.
#include <string>

#include "engine/platform/svg_raster.h"

bool ReadPng(const std::string& path, RasterImage& out, std::string& error);
