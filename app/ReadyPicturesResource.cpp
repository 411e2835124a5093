// skylathe_readypictures holds nothing but the compiled-in pictures ":/ready/…" that the build drew ahead;
// Qt links the resource object beside this library into every program that uses it.
