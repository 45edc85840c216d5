#include "companion/companion_arguments.h"

#include <algorithm>
#include <utility>

#include "host/shown_text.h"

namespace companion {

Argument ArgumentScanner::next() {
  Argument argument;
  while (at_ < args_.size()) {
    const std::string_view arg = args_[at_++];
    if (!options_ended_ && arg == "--help") {
      argument.kind = Argument::Kind::kHelp;
      return argument;
    }
    if (!options_ended_ && arg == "--version") {
      argument.kind = Argument::Kind::kVersion;
      return argument;
    }
    if (!options_ended_ && arg == "--") {
      options_ended_ = true;
      continue;
    }
    // "-" alone is a file: standard input or output.
    if (!options_ended_ && arg.size() > 1 && arg.front() == '-') {
      const std::optional<std::size_t> found = find_option(arg);
      if (!found) return usage_error("unknown option " + host::shown_text(arg));
      const Option& option = options_[*found];
      const std::string_view name = option.name;
      argument.kind = Argument::Kind::kOption;
      argument.index = *found;
      if (!option.takes_value) return argument;
      if (arg.size() > name.size()) {
        argument.text = arg.substr(name.size() + 1);
      } else if (at_ == args_.size()) {
        return usage_error(std::string(name) + " needs " + option.needs);
      } else if (std::string_view(args_[at_]).starts_with("--")) {
        // The next option, not this one's value: a value missing between
        // them ("--depth --feed 1"), which "--depth=--feed" would give.
        return usage_error(std::string(name) + " needs " + option.needs + ", found \"" +
                           host::shown_text(args_[at_]) + "\"");
      } else {
        argument.text = args_[at_++];
      }
      return argument;
    }
    if (files_seen_ == files_.most) return usage_error(files_.too_many);
    argument.kind = Argument::Kind::kFile;
    argument.index = files_seen_++;
    argument.text = arg;
    return argument;
  }
  return argument;
}

Argument ArgumentScanner::usage_error(std::string text) {
  at_ = args_.size();
  Argument argument;
  argument.kind = Argument::Kind::kUsageError;
  argument.error = std::move(text);
  return argument;
}

std::optional<std::size_t> ArgumentScanner::find_option(std::string_view arg) const {
  for (std::size_t i = 0; i < options_.size(); ++i) {
    const std::string_view name = options_[i].name;
    if (arg == name) return i;
    if (options_[i].takes_value && arg.starts_with(name) && arg.size() > name.size() &&
        arg[name.size()] == '=')
      return i;
  }
  return std::nullopt;
}

CompanionArguments read_arguments(std::span<const char* const> args,
                                  std::span<const Option> options, FileOperands files) {
  CompanionArguments read;
  read.values.resize(options.size());
  ArgumentScanner scanner(args, options, files);
  for (Argument argument = scanner.next(); argument.kind != Argument::Kind::kEnd;
       argument = scanner.next()) {
    switch (argument.kind) {
      case Argument::Kind::kEnd:
        break;
      case Argument::Kind::kHelp:
      case Argument::Kind::kVersion:
        read.outcome = argument.kind;
        return read;
      case Argument::Kind::kUsageError:
        read.outcome = argument.kind;
        read.error = std::move(argument.error);
        return read;
      case Argument::Kind::kFile:
        read.files.emplace_back(argument.text);
        break;
      case Argument::Kind::kOption: {
        std::optional<std::string>& slot = read.values[argument.index];
        if (slot) {
          read.outcome = Argument::Kind::kUsageError;
          read.error = std::string(options[argument.index].name) + " given twice";
          return read;
        }
        slot = argument.text;
        break;
      }
    }
  }
  return read;
}

std::optional<std::string> help_or_version(Argument::Kind kind, const char* program,
                                           const char* version, const char* usage) {
  if (kind == Argument::Kind::kHelp) return usage;
  if (kind == Argument::Kind::kVersion)
    return std::string(program) + " " + version + "\n";
  return std::nullopt;
}

bool same_name(std::string_view given, std::string_view name) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return given.size() == name.size() &&
         std::equal(given.begin(), given.end(), name.begin(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

}  // namespace companion
