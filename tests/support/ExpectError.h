#pragma once
// The one assertion on a platform error: the statement raises an error of the type (or of a
// type derived from it) with exactly the message.

#include <gtest/gtest.h>

#include <exception>

#define EXPECT_THROW_MSG(statement, type, message)                                                                     \
    do {                                                                                                               \
        try {                                                                                                          \
            statement;                                                                                                 \
            ADD_FAILURE() << #statement " raised nothing, expected " #type ": " << (message);                          \
        } catch (const type& raised_) {                                                                                \
            EXPECT_EQ(raised_.Message(), message) << #statement;                                                       \
        } catch (const std::exception& other_) {                                                                       \
            ADD_FAILURE() << #statement " raised another error than " #type ": " << other_.what();                     \
        }                                                                                                              \
    } while (false)
