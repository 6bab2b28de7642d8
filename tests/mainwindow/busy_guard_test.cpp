// The busy guard: one job that changes the machine at a time, the refusal that names the running
// job, and nothing at all once the window closes.
#include "busy_guard.h"
#include "resource.h"

#include <gtest/gtest.h>

// Take fails while the guard is held, even for the holder's own id. A Release from a job that
// doesn't hold the guard changes nothing.
TEST(BusyGuard, OneJobAtATimeAndOnlyItsHolderGivesItBack)
{
    CBusyGuard guard;
    EXPECT_FALSE(guard.IsBusy());
    ASSERT_TRUE(guard.Take(IDS_JOB_REGISTRY_FIX));
    EXPECT_EQ(static_cast<UINT>(IDS_JOB_REGISTRY_FIX), guard.Holder());
    EXPECT_FALSE(guard.Take(IDS_JOB_AUTOTUNE)) << "another job waits";
    EXPECT_FALSE(guard.Take(IDS_JOB_REGISTRY_FIX)) << "the same job is already running";
    guard.Release(IDS_JOB_AUTOTUNE);
    EXPECT_EQ(static_cast<UINT>(IDS_JOB_REGISTRY_FIX), guard.Holder()) << "a job that does not hold it gives nothing back";
    guard.Release(IDS_JOB_REGISTRY_FIX);
    EXPECT_FALSE(guard.IsBusy());
    EXPECT_TRUE(guard.Take(IDS_JOB_AUTOTUNE));
}

// Each row uses a fresh guard, so each text depends only on that row's job.
TEST(BusyGuard, TheRefusalNamesTheRunningJob)
{
    struct Row {
        UINT job;
        const char* text;
    } rows[] = {
        {IDS_JOB_AUTOTUNE, "Veltra est\xE1 ocupado con otra tarea: AutoTune. Espere a que termine antes de empezar otra."},
        {IDS_JOB_REGISTRY_FIX, "Veltra est\xE1 ocupado con otra tarea: el arreglo del registro. Espere a que termine antes "
                               "de empezar otra."},
        {IDS_JOB_JUNK_CLEAN, "Veltra est\xE1 ocupado con otra tarea: la limpieza de archivos basura. Espere a que termine "
                             "antes de empezar otra."},
    };
    for (const Row& r : rows) {
        CBusyGuard guard;
        ASSERT_TRUE(guard.Take(r.job));
        EXPECT_STREQ(r.text, guard.RefusalText().GetString());
    }
}

// After Close, Take fails and the guard stays not busy.
TEST(BusyGuard, OnceClosedNothingStarts)
{
    CBusyGuard guard;
    guard.Close();
    EXPECT_TRUE(guard.IsClosed());
    EXPECT_FALSE(guard.Take(IDS_JOB_REGISTRY_SCAN));
    EXPECT_FALSE(guard.IsBusy());
}
