ardour {
	["type"]    = "dsp",
	name        = "Corvid Test Signal",
	category    = "Utility",
	license     = "MIT",
	author      = "Quarry Lane Systems",
	description = [[Stereo tone bursts after a silent lead-in, the same on every run from a restart.]]
}

-- 0.1 s of silence, then every 0.5 s a decaying tone burst of 0.125 s, a different pitch per
-- channel: onsets after quiet spells, so the effect's envelope fires at each one.
local kLeadIn, kPeriod, kBurst = 4800, 24000, 6000

function dsp_ioconfig () return { { audio_in = 2, audio_out = 2 } } end

-- Any change of this value restarts the signal at its first sample.
function dsp_params ()
	return { { ["type"] = "input", name = "Restart", min = 0, max = 1000, default = 0, integer = true } }
end

local position, restart = 0, 0

function dsp_run (ins, outs, n_samples)
	local requested = CtrlPorts:array ()[1]
	if requested ~= restart then
		restart, position = requested, 0
	end
	for c = 1, 2 do
		local out = outs[c]:array ()
		for i = 1, n_samples do
			local k = position + i - 1 - kLeadIn
			local t = k % kPeriod
			local v = 0
			if k >= 0 and t < kBurst then
				v = 0.5 * math.sin (t * (0.02 + 0.01 * c)) * (1 - t / kBurst)
			end
			out[i] = v
		end
	end
	position = position + n_samples
end
