-- SPDX-License-Identifier: MIT
-- Opens the demo's source, misspells a variable the story sets (TR as TX in a
-- condition) and waits for the server's finding at that place; exits 1 with
-- the reason when it does not come.
local kWaitMs = 20000
local cli = os.getenv('TSUZURI_CLI')
local story = os.getenv('TSUZURI_STORY')

local function Fail(message)
  io.stderr:write('neovim: ' .. message .. '\n')
  vim.cmd('cquit 1')
end

local function Finding(buf, line, column)
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    if d.lnum == line and d.col == column and d.message:find('TX', 1, true) then return d end
  end
  return nil
end

local function Shown(buf)
  local out = {}
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    table.insert(out, string.format('%d:%d %s', d.lnum + 1, d.col + 1, d.message))
  end
  return table.concat(out, '\n')
end

local function Run()
  vim.cmd('edit ' .. vim.fn.fnameescape(story))
  local buf = vim.api.nvim_get_current_buf()
  local id = vim.lsp.start_client({
    name = 'tsuzuri',
    cmd = { cli, 'lsp' },
    root_dir = vim.fn.fnamemodify(story, ':h'),
  })
  if not id then return Fail('the server did not start') end
  vim.lsp.buf_attach_client(buf, id)
  local client = vim.lsp.get_client_by_id(id)
  if not vim.wait(kWaitMs, function() return client.server_capabilities ~= nil end, 20) then
    return Fail('the server did not answer initialize')
  end

  local line, start
  for i, text in ipairs(vim.api.nvim_buf_get_lines(buf, 0, -1, false)) do
    start = text:find('\\!TR>1', 1, true)
    if start then
      line = i - 1
      break
    end
  end
  if not line then return Fail('the demo has no \\!TR>1 to misspell') end
  local column = start + 1 -- 0-based byte column of the T after "\!"
  if Finding(buf, line, column) then return Fail('a finding for TX before TX was written') end
  vim.api.nvim_buf_set_text(buf, line, column + 1, line, column + 2, { 'X' })

  if not vim.wait(kWaitMs, function() return Finding(buf, line, column) ~= nil end, 20) then
    return Fail(string.format('no finding for TX at %d:%d; the findings are:\n%s', line + 1,
                              column + 1, Shown(buf)))
  end
  local d = Finding(buf, line, column)
  io.stdout:write(string.format('neovim: %d:%d %s\n', d.lnum + 1, d.col + 1, d.message))
  vim.lsp.stop_client(id)
  if not vim.wait(kWaitMs, function() return client.is_stopped() end, 20) then
    return Fail('the server did not stop when asked')
  end
  vim.cmd('qall!')
end

local ok, err = pcall(Run)
if not ok then Fail(tostring(err)) end
