-- Builds, reopens and describes Ardour sessions for the end-to-end tests, run by Ardour's headless
-- Lua session tool on its Dummy backend:
--   create DIR NAME FORMAT BYPASS REPORT [CONTROL=VALUE]...
--     a stereo track holding the test signal (bounced from the "Corvid Test Signal" generator),
--     Corvid's FORMAT build (LV2, VST3, or none) on it with the controls set, the plug-in
--     deactivated (the host's bypass) when BYPASS is 1; saved, with a session range over the signal.
--   reopen DIR NAME REPORT
--     loads the session, describes it, saves it again.
--   preset DIR NAME LABEL REPORT
--     loads the session, chooses the plug-in's preset LABEL, describes the session, saves it.
--   presets DIR NAME REPORT [LABEL]...
--     loads the session and writes to REPORT each LABEL that Ardour's preset list of the plug-in
--     holds, one a line (Ardour's Lua API looks presets up by label, it does not hand the list out).
--   adopt DIR NAME REPORT
--     loads a session an earlier build saved with Corvid on its track Signal and no audio, puts
--     the test signal on the track, describes the session and saves it with a session range.
-- REPORT gets one line per control of the plug-in: name, value, toggled, logarithmic, lower,
-- upper, default, print format (tab-separated; the format names the unit: "%.1f Hz"), and
-- REPORT.plugin one line: the plug-in's category and maker as Ardour lists them. A failure ends
-- the tool with status 2 and a message on standard error.

local kSignalLength = 96000 -- samples at 48 kHz
local kSuperclockRate = 282240000 -- Ardour 7's time unit per second in session files
local kUris = { LV2 = "urn:quarrylane:corvid", VST3 = "ABCDEF019182FAEB514C4E4341414141" }

local function fail (message)
	io.stderr:write ("corvid-session: " .. message .. "\n")
	os.exit (2)
end

local function start_engine ()
	AudioEngine:set_backend ("None (Dummy)", "", "")
	if AudioEngine:start (false) ~= 0 then fail ("the Dummy backend did not start") end
end

-- A control is known by the label Ardour shows for it: an LV2 port's name or property's label, a
-- VST3 parameter's title. The host's own controls of an LV2 plug-in (bypass, free-wheeling) are
-- named "hidden".
local function control_key (control)
	return control:desc ().label
end

local function for_each_control (proc, fn)
	local automatable = proc:to_automatable ()
	for parameter in automatable:all_automatable_params ():iter () do
		local control = automatable:automation_control (parameter, false)
		if not control:isnil () and control:name () ~= "hidden" then fn (control) end
	end
end

local function write_report (proc, path)
	local file = io.open (path, "w") or fail ("cannot write " .. path)
	if proc then
		for_each_control (proc, function (control)
			local d = control:desc ()
			file:write (string.format ("%s\t%.9g\t%s\t%s\t%.9g\t%.9g\t%.9g\t%s\n", control_key (control), control:get_value (),
				tostring (d.toggled), tostring (d.logarithmic), d.lower, d.upper, d.normal, d.print_fmt))
		end)
		local info = proc:to_insert ():plugin (0):get_info ()
		local plugin = io.open (path .. ".plugin", "w") or fail ("cannot write " .. path .. ".plugin")
		plugin:write (string.format ("%s\t%s\n", info.category, info.creator))
		plugin:close ()
	end
	file:close ()
end

-- Process cycles, in which property and port changes reach the plug-in; its saved state is its own.
local function let_the_plugin_run ()
	if not ARDOUR.LuaAPI.wait_for_process_callback (4, 10000) then fail ("the engine stopped processing") end
end

local function corvid_on (track)
	local i = 0
	while true do
		local proc = track:nth_plugin (i)
		if proc:isnil () then return nil end
		if proc:name () == "Corvid" then return proc end
		i = i + 1
	end
end

-- A new session has no session range, and the Lua API sets none: the saved file gets one.
local function add_session_range (dir, name)
	local path = ARDOUR.LuaAPI.build_filename (dir, name .. ".ardour")
	local file = io.open (path, "r") or fail ("no session file " .. path)
	local xml = file:read ("a")
	file:close ()
	local range = string.format ('<Locations><Location id="%d" name="session" start="a0" end="a%d" flags="IsSessionRange" locked="0" timestamp="1" cue="0"/></Locations>',
		900000000, kSignalLength * (kSuperclockRate // 48000))
	local patched, count = string.gsub (xml, "<Locations/>", range)
	if count ~= 1 then fail ("the session file has locations already") end
	file = io.open (path, "w") or fail ("cannot write " .. path)
	file:write (patched)
	file:close ()
end

-- The test signal, bounced from the generator, as the track's one region; the bounce takes the
-- track's processors up to `before`, which it leaves out.
local function add_test_signal (track, before)
	local generator = ARDOUR.LuaAPI.new_luaproc (Session, "Corvid Test Signal")
	if generator:isnil () then fail ("the test signal generator is not in Ardour's script path") end
	track:add_processor_by_index (generator, 0, nil, true)
	ARDOUR.LuaAPI.set_processor_param (generator, 0, 1) -- from its first sample
	local region = track:to_track ():bounce_range (0, kSignalLength, ARDOUR.InterThreadInfo (), before, false, "signal",
		false)
	if region:isnil () then fail ("bouncing the test signal failed") end
	track:remove_processor (generator, nil, true)
	track:to_track ():playlist ():add_region (region, Temporal.timepos_t (0), 1, false, 0, 0, false)
end

local function create (dir, name, format, bypass, report, settings)
	start_engine ()
	if not create_session (dir, name, 48000) then fail ("cannot create a session in " .. dir) end

	local track = Session:new_audio_track (2, 2, nil, 1, "Signal", ARDOUR.PresentationInfo.max_order,
		ARDOUR.TrackMode.Normal, true):front ()
	add_test_signal (track, track:main_outs ())

	local corvid = nil
	if format ~= "none" then
		local uri = kUris[format] or fail ("unknown format " .. format)
		local type = format == "LV2" and ARDOUR.PluginType.LV2 or ARDOUR.PluginType.VST3
		corvid = ARDOUR.LuaAPI.new_plugin (Session, uri, type, "")
		if corvid:isnil () then fail ("Ardour does not find Corvid's " .. format .. " build") end
		track:add_processor_by_index (corvid, 0, nil, true)
		local wanted, found = {}, {}
		for key, value in pairs (settings) do wanted[key] = value end
		for_each_control (corvid, function (control)
			local value = wanted[control_key (control)]
			if value then
				control:set_value (value, PBD.GroupControlDisposition.NoGroup)
				found[control_key (control)] = true
			end
		end)
		for key, _ in pairs (wanted) do
			if not found[key] then fail ("Corvid has no control " .. key) end
		end
		if bypass == "1" then corvid:deactivate () end
		let_the_plugin_run ()
	end

	write_report (corvid, report)
	Session:save_state ("", false, false, false, false, false)
	close_session ()
	add_session_range (dir, name)
end

local function load (dir, name)
	start_engine ()
	if not load_session (dir, name) then fail ("cannot load the session " .. name .. " in " .. dir) end
	local track = Session:route_by_name ("Signal")
	if track:isnil () then fail ("the session has no track Signal") end
	return track
end

-- The session's track Signal and the Corvid on it.
local function load_corvid (dir, name)
	local track = load (dir, name)
	return track, corvid_on (track) or fail ("the track holds no Corvid")
end

local function save_and_close ()
	Session:save_state ("", false, false, false, false, false)
	close_session ()
end

local function reopen (dir, name, report)
	local track = load (dir, name)
	write_report (corvid_on (track), report)
	save_and_close ()
end

local function list_presets (dir, name, report, labels)
	local _, corvid = load_corvid (dir, name)
	local plugin = corvid:to_insert ():plugin (0)
	local found = io.open (report, "w") or fail ("cannot write " .. report)
	for _, wanted in ipairs (labels) do
		local record = plugin:preset_by_label (wanted)
		if record and record.label == wanted then found:write (wanted .. "\n") end
	end
	found:close ()
	close_session ()
end

local function choose_preset (dir, name, label, report)
	local _, corvid = load_corvid (dir, name)
	local plugin = corvid:to_insert ():plugin (0)
	local preset = plugin:preset_by_label (label) or fail ("Corvid has no preset " .. label)
	if not plugin:load_preset (preset) then fail ("Ardour could not load the preset " .. label) end
	let_the_plugin_run ()
	write_report (corvid, report)
	save_and_close ()
end

local function adopt (dir, name, report)
	local track, corvid = load_corvid (dir, name)
	add_test_signal (track, corvid)
	let_the_plugin_run ()
	write_report (corvid, report)
	save_and_close ()
	add_session_range (dir, name)
end

local command = arg[1]
if command == "create" and #arg >= 6 then
	local settings = {}
	for i = 7, #arg do
		local key, value = string.match (arg[i], "^(.-)=(.*)$")
		if not key then fail ("not CONTROL=VALUE: " .. arg[i]) end
		settings[key] = tonumber (value) or fail ("not a number: " .. arg[i])
	end
	create (arg[2], arg[3], arg[4], arg[5], arg[6], settings)
elseif command == "reopen" and #arg == 4 then
	reopen (arg[2], arg[3], arg[4])
elseif command == "preset" and #arg == 5 then
	choose_preset (arg[2], arg[3], arg[4], arg[5])
elseif command == "presets" and #arg >= 4 then
	list_presets (arg[2], arg[3], arg[4], { table.unpack (arg, 5) })
elseif command == "adopt" and #arg == 4 then
	adopt (arg[2], arg[3], arg[4])
else
	fail ("usage: create DIR NAME FORMAT BYPASS REPORT [CONTROL=VALUE]... | reopen DIR NAME REPORT"
		.. " | preset DIR NAME LABEL REPORT | presets DIR NAME REPORT [LABEL]... | adopt DIR NAME REPORT")
end
