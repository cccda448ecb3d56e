#pragma once
// A ZIP whose members are locked with the classic ZIP cipher, written byte
// by byte. The cipher checks a password by one byte of the 12 it puts before
// each member, so a wrong password passes for about one member in 256; here
// those bytes are chosen so that given wrong passwords pass for every
// member, and what the tool then writes is certain, not a matter of chance.
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Writes the files (name -> content, stored, not compressed), locked with
// `password`, whose check each of `passing` passes too; returns the path.
std::string WriteClassicLockedZip(const std::string& path, const std::map<std::string, std::string>& files,
                                  std::string_view password, const std::vector<std::string>& passing);
