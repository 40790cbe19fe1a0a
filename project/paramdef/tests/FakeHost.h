#pragma once
// Language texts "T<id>" (with placeholders where the real text takes
// arguments) and a record of every message shown, so tests can assert
// messages by number and argument.

#include <map>
#include <string>
#include <vector>

#include "project/paramdef/ParamDefHost.h"

class FakeHost : public ParamDefHost {
 public:
  std::string LoadText(int id) const override {
    static const std::map<int, std::string> withArguments = {{16078, "T16078(%s)"},
                                                             {16079, "T16079(%s|%s|%s)"},
                                                             {16160, "T16160(%s)"},
                                                             {16161, "T16161(%s)"},
                                                             {16163, "T16163(%d)"}};
    const auto it = withArguments.find(id);
    return it != withArguments.end() ? it->second : "T" + std::to_string(id);
  }
  void ShowMessage(const std::string& message, bool stopIcon) override {
    messages.push_back(message);
    stops.push_back(stopIcon);
  }

  std::vector<std::string> messages;
  std::vector<bool> stops;
};
