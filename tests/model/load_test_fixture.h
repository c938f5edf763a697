#pragma once
// A fresh toolkit for each test of set-up, the registry, paths and the model reader: temporary
// working and save folders, the shared headless GPU context, and kaz_init. Model files are written
// with the fixture writer and loaded by name.
#include <gtest/gtest.h>

#include <string>

#include <kaz/model/globals.h>
#include <kaz/model/init.h>
#include <kaz/model/model_load.h>
#include <kaz/model/model_record.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/headless.h>
#include <kaz/runtime/report.h>
#include "tests/support/temp_dirs.h"
#include "tools/model_writer/model_file_writer.h"

namespace kaz_test {
using namespace kaz_writer;

class KazTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(rt::gpu_headless_for_test());
        kaz_init();
    }

    // The folder compiled models and their page images are looked for in.
    std::string compiled_folder() const { return dirs.save() + "KAZ compiled models/"; }

    void write_file(const Bytes& bytes, const std::string& name) const {
        ASSERT_TRUE(save_bytes(bytes, dirs.working() + name));
    }
    void write_compiled(const Bytes& bytes, const std::string& name) const {
        rt::directory_create(compiled_folder());
        ASSERT_TRUE(save_bytes(bytes, compiled_folder() + name));
    }

    // Writes the model into the working folder and loads it; the record, never null on success.
    const ModelRecord& load(const ModelFile& file, const std::string& name = "Model.kaz") {
        return load_bytes(write_model_file(file).bytes, name);
    }
    const ModelRecord& load_bytes(const Bytes& bytes, const std::string& name = "Model.kaz") {
        write_file(bytes, name);
        lastId = kaz_model_load(name);
        const ModelRecord* model = kaz_model_get(lastId);
        if (!model) {
            ADD_FAILURE() << "no record for " << name;
            static const ModelRecord none;
            return none;
        }
        return *model;
    }

    TempDirs dirs;
    rt::LogCapture log;
    int lastId = -1;
};

}  // namespace kaz_test
