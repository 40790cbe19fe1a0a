#pragma once
// A set of definition files loaded together (one per mask panel, for example
// one per axis) with their language text files, and the check that every
// parameter a mask uses has a definition.

#include <span>
#include <string>
#include <vector>

#include "records/CParamDefTabelle.h"
#include "project/paramdef/ParamDefHost.h"

// Loads folder + names[i] into tables[i] (filtered by filters[i] when filters
// are given) with its language text file. 0, or -4 at the first definition
// file that fails; the messages go to host.
int LoadParamDefTables(const std::vector<std::string>& names, const std::string& folder,
                       const std::string& languagePrefix, std::span<CParamDefTabelle> tables,
                       std::span<const ParamNumberSet> filters, ParamDefHost& host);

// 0 when every number of every panel's map has a definition in that panel's
// table; 1 at the first that has none, after a stop message.
int CheckParameterLists(std::span<const ParamNumberSet> panelNumbers,
                        std::span<const CParamDefTabelle> tables, int panelCount,
                        const std::string& messagePrefix, ParamDefHost& host);
