// The scene groups, one generator program each. Each writes its meshes into `models` and
// its LightWave scene file, if it has one, into `scenes`, and returns false when a file
// could not be written.
#pragma once

#include <string>

bool buildIntro(const std::string& models, const std::string& scenes);
bool buildRudu(const std::string& models, const std::string& scenes);
bool buildRirazo(const std::string& models, const std::string& scenes);
bool buildViroduverer(const std::string& models, const std::string& scenes);
bool buildDiruv(const std::string& models, const std::string& scenes);
bool buildDavov(const std::string& models, const std::string& scenes);
bool buildSky(const std::string& models, const std::string& scenes);
