-- Builds, reopens and describes Ardour sessions for the end-to-end tests, run by Ardour's headless
-- Lua session tool on its Dummy backend:
--   create DIR NAME FORMAT BYPASS REPORT [CONTROL=VALUE]...
--     a stereo track holding the test signal (bounced from the "Corvid Test Signal" generator),
--     Corvid's FORMAT build (LV2, VST3, or none) on it with the controls set, the plug-in
--     deactivated (the host's bypass) when BYPASS is 1; saved, with a session range over the signal.
--   reopen DIR NAME REPORT
--     loads the session, describes it, saves it again.
-- REPORT gets one line per control of the plug-in: name, value, toggled, logarithmic, lower,
-- upper (tab-separated). A failure ends the tool with status 2 and a message on standard error.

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

-- Controls of a plug-in are named "property-<uri>" (LV2 properties) or by their label (VST3).
local function control_key (control)
	return string.match (control:name (), "^property%-urn:quarrylane:corvid:(.*)$") or control:name ()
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
			file:write (string.format ("%s\t%.9g\t%s\t%s\t%.9g\t%.9g\n", control_key (control), control:get_value (),
				tostring (d.toggled), tostring (d.logarithmic), d.lower, d.upper))
		end)
	end
	file:close ()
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

local function create (dir, name, format, bypass, report, settings)
	start_engine ()
	if not create_session (dir, name, 48000) then fail ("cannot create a session in " .. dir) end

	local track = Session:new_audio_track (2, 2, nil, 1, "Signal", ARDOUR.PresentationInfo.max_order,
		ARDOUR.TrackMode.Normal, true):front ()
	local generator = ARDOUR.LuaAPI.new_luaproc (Session, "Corvid Test Signal")
	if generator:isnil () then fail ("the test signal generator is not in Ardour's script path") end
	track:add_processor_by_index (generator, 0, nil, true)
	ARDOUR.LuaAPI.set_processor_param (generator, 0, 1) -- from its first sample
	local region = track:to_track ():bounce_range (0, kSignalLength, ARDOUR.InterThreadInfo (), track:main_outs (),
		false, "signal", false)
	if region:isnil () then fail ("bouncing the test signal failed") end
	track:remove_processor (generator, nil, true)
	track:to_track ():playlist ():add_region (region, Temporal.timepos_t (0), 1, false, 0, 0, false)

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
		-- Property changes reach the plug-in in its next process cycles; its saved state is its own.
		if not ARDOUR.LuaAPI.wait_for_process_callback (4, 10000) then fail ("the engine stopped processing") end
	end

	write_report (corvid, report)
	Session:save_state ("", false, false, false, false, false)
	close_session ()
	add_session_range (dir, name)
end

local function reopen (dir, name, report)
	start_engine ()
	if not load_session (dir, name) then fail ("cannot load the session " .. name .. " in " .. dir) end
	local track = Session:route_by_name ("Signal")
	if track:isnil () then fail ("the session has no track Signal") end
	write_report (corvid_on (track), report)
	Session:save_state ("", false, false, false, false, false)
	close_session ()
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
else
	fail ("usage: create DIR NAME FORMAT BYPASS REPORT [CONTROL=VALUE]... | reopen DIR NAME REPORT")
end
