#pragma once
// The small files checked in under fixtures/: golden inputs of the dump
// tests and seeds of the fuzz target, one per sub-format and case.
#include <string>
#include <utility>
#include <vector>

// File name and bytes of each fixture.
std::vector<std::pair<std::string, std::string>> ILSoftFixtures();
