// A test suite whose tests share one demo deployment of both editions,
// written before its first test and removed after its last; the tool tests
// run their commands in it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"

namespace kstest {

class DemoDeploySuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    std::string err;
    ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir_->path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err)) << err;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static const std::string& DeployDir() { return dir_->path(); }
  // Standard output of `tool` with `args`, run in the deployment (standard
  // error dropped); its status in *status.
  static std::string RunInDeploy(const std::string& tool, const std::string& args, int* status) {
    std::string out;
    *status = RunCommand("cd " + DeployDir() + " && KS_DEPLOY_DIR=" + DeployDir() + " " + tool + " " + args +
                             " 2>/dev/null",
                         &out);
    return out;
  }

 private:
  static inline TempDir* dir_ = nullptr;
};

}  // namespace kstest
