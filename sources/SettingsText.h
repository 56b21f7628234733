// Numbers in the settings file, in the same notation under every locale.
#pragma once

#include "vcl/files/IniFiles.h"

namespace untSources {

double ReadNumber(const vcl::TIniFile& ini, const vcl::String& section, const vcl::String& key, double defaultValue);
void WriteNumber(vcl::TIniFile& ini, const vcl::String& section, const vcl::String& key, double value);

}  // namespace untSources
