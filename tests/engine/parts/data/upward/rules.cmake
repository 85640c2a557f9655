set(ENGINE_PARTS low high)
set(ENGINE_USES_low)
set(ENGINE_USES_high low)
