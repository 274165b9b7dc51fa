#pragma once
// --idle-test <seconds> (test runs): what the studio drew over <seconds> once its window has
// settled, as "idle-test: passes=N presents=N readbacks=N" (render passes, pictures put up by
// the monitors and thumbnails, pack-buffer reads), then "idle-test: presented pgm=N pvw=N
// thumbs=N in S s". Settled: none of the three moved for two seconds, or ten seconds went by.
namespace IdleTest {
void install();
}
