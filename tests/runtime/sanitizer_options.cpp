// The buffers' tests make allocations fail on purpose (buffer_refusals_test.cpp), as on a machine
// short of memory, where the allocator gives null. AddressSanitizer instead ends the program at a
// failed allocation unless it may give null too; the option is a default, so ASAN_OPTIONS still
// sets the others.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAZ_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(KAZ_ADDRESS_SANITIZER)
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
#endif
