-- Neovim's own language client (0.7 and later) started on `scenario lsp` as a
-- user's configuration starts it, in a headless Neovim: the description given
-- in FILE is opened, and each step is written to the transcript TRASCRITTO.
-- Exits with status 0 when every step held, 1 otherwise.
local scenario = os.getenv("SCENARIO")
local file = os.getenv("FILE")
local trascritto = {}
local riuscito = true

local function nota(riga)
  table.insert(trascritto, riga)
end

local function controlla(vero, cosa)
  nota((vero and "ok: " or "FAILED: ") .. cosa)
  if not vero then riuscito = false end
  return vero
end

local function fine()
  vim.fn.writefile(trascritto, os.getenv("TRASCRITTO"))
  vim.cmd(riuscito and "qall!" or "cquit!")
end

local function diagnostiche(buf)
  local d = vim.diagnostic.get(buf)
  table.sort(d, function(a, b) return a.lnum < b.lnum end)
  return d
end

vim.cmd("edit " .. vim.fn.fnameescape(file))
local buf = vim.api.nvim_get_current_buf()
nota("opened " .. vim.fn.fnamemodify(file, ":t") .. " as " .. vim.bo[buf].fileencoding .. ", line ends " .. vim.bo[buf].fileformat)
local client = vim.lsp.start_client({
  name = "scenario",
  cmd = {scenario, "lsp"},
  root_dir = vim.fn.fnamemodify(file, ":h"),
})
vim.lsp.buf_attach_client(buf, client)

-- The fault after à and € on its row.
local riga_guasta
for i, testo in ipairs(vim.api.nvim_buf_get_lines(buf, 0, -1, false)) do
  if testo:find("15x", 1, true) then riga_guasta = i - 1 end
end
controlla(riga_guasta ~= nil, "the description holds the row with the fault")
vim.wait(15000, function() return #diagnostiche(buf) > 0 end, 20)
local d = diagnostiche(buf)
if controlla(#d == 1, "one diagnostic published, " .. #d .. " found") then
  local testo = vim.api.nvim_buf_get_lines(buf, riga_guasta, riga_guasta + 1, false)[1]
  local colonna = testo:find("15x", 1, true) - 1
  nota(string.format("diagnostic at line %d, byte column %d: [%s] %s", d[1].lnum + 1, d[1].col, tostring(d[1].code), d[1].message))
  controlla(d[1].lnum == riga_guasta and d[1].col == colonna,
            string.format("it stands at line %d, byte %d, under \"15x\" after à and €", riga_guasta + 1, colonna))
  controlla(d[1].end_col == colonna + 3, "it spans the field")
  controlla(d[1].severity == vim.diagnostic.severity.ERROR, "it is an error")
end

-- Hover on the faulty field.
vim.api.nvim_win_set_cursor(0, {riga_guasta + 1, #"città€ velocita, 0, 1"})
local risposte = vim.lsp.buf_request_sync(buf, "textDocument/hover", vim.lsp.util.make_position_params(), 5000) or {}
local passaggio = ""
for _, r in pairs(risposte) do
  if r.result then passaggio = r.result.contents.value end
end
nota("hover: " .. (passaggio:match("[^\n]*") or ""))
controlla(passaggio:find("speed", 1, true) ~= nil and passaggio:find("error 25", 1, true) ~= nil,
          "hover names the field and explains error 25")

-- The mending edit: "15x" becomes "150"; the diagnostic goes.
local testo = vim.api.nvim_buf_get_lines(buf, riga_guasta, riga_guasta + 1, false)[1]
local da = testo:find("15x", 1, true) - 1
vim.api.nvim_buf_set_text(buf, riga_guasta, da, riga_guasta, da + 3, {"150"})
nota("edited line " .. (riga_guasta + 1) .. ": " .. vim.api.nvim_buf_get_lines(buf, riga_guasta, riga_guasta + 1, false)[1])
vim.wait(15000, function() return #diagnostiche(buf) == 0 end, 20)
controlla(#diagnostiche(buf) == 0, "the mending edit clears the diagnostic")

-- Completion at the start of a new row.
vim.api.nvim_buf_set_lines(buf, riga_guasta + 1, riga_guasta + 1, false, {"segn"})
vim.api.nvim_win_set_cursor(0, {riga_guasta + 2, 4})
risposte = vim.lsp.buf_request_sync(buf, "textDocument/completion", vim.lsp.util.make_position_params(), 5000) or {}
local etichette = {}
for _, r in pairs(risposte) do
  for _, e in ipairs((r.result and (r.result.items or r.result)) or {}) do table.insert(etichette, e.label) end
end
nota("completion: " .. table.concat(etichette, ", "))
controlla(vim.tbl_contains(etichette, "segnale"), "completion offers \"segnale\"")
vim.api.nvim_buf_set_lines(buf, riga_guasta + 1, riga_guasta + 2, false, {})

-- Formatting aligns the rows.
vim.lsp.buf.formatting_sync(nil, 5000)
local dopo = vim.api.nvim_buf_get_lines(buf, riga_guasta, riga_guasta + 1, false)[1]
nota("formatted line " .. (riga_guasta + 1) .. ": " .. dopo)
controlla(dopo:find(",   ", 1, true) ~= nil and dopo ~= testo, "formatting aligned the row")
vim.wait(15000, function() return #diagnostiche(buf) == 0 end, 20)
controlla(#diagnostiche(buf) == 0, "the formatted description still compiles clean")

vim.lsp.stop_client(client)
vim.wait(5000, function() return vim.lsp.get_client_by_id(client) == nil end, 20)
fine()
