// A wrong command line; the message is one line without the program's name.
#pragma once

#include "CommandSettings.h"

#include <stdexcept>
#include <string>

namespace simcli {

class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message, Command command = Command::Help)
        : std::runtime_error(message)
        , command_(command)
    {
    }

    // The command whose help the refusal points at; Help before a command is known.
    [[nodiscard]] Command Topic() const noexcept { return command_; }

private:
    Command command_;
};

} // namespace simcli
