#pragma once
// Fills the placeholders of a language-library text ("%s", "%d", ...) with
// ready-made argument texts, one per placeholder in order, so that a text
// with unexpected placeholders can never read a missing argument. "%%" is a
// percent sign; placeholders beyond the arguments stay as they are.

#include <initializer_list>
#include <string>
#include <string_view>

std::string FillMessageText(std::string_view pattern, std::initializer_list<std::string_view> arguments);
