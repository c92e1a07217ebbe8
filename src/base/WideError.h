#pragma once

#include <exception>
#include <string>

// The one exception that ends a run; carries a wide message.
class WideError : public std::exception {
public:
    explicit WideError(std::wstring message) : m_message(std::move(message)) {}
    ~WideError() override;

    const char* what() const noexcept override;
    const std::wstring& wwhat() const { return m_message; }

private:
    std::wstring m_message;
};
