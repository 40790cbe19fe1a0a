#pragma once
// Points the settings layer at a fresh temporary configuration folder for
// each test and back at the user's own afterwards.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/settings/ConfigFolder.h"

class TempConfigFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    platform::settings::setConfigFolder(dir_.path());
  }
  void TearDown() override { platform::settings::setConfigFolder(QString()); }
  QTemporaryDir dir_;
};
