set(PARTS low high)
set(USES_low)
set(USES_high low)
