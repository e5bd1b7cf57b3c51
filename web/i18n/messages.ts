// Every interface text, one entry per key holding both languages, so the two
// tables cannot drift apart: a text missing in either language is a type error.

interface MessagePair {
  readonly en: string;
  readonly zh: string;
}

export const MESSAGES = {
  // common
  'common.close': { en: 'Close', zh: '关闭' },
  'common.done': { en: 'Done', zh: '完成' },
  'common.delete': { en: 'Delete', zh: '删除' },
  'common.unnamed': { en: 'Untitled', zh: '未命名' },
  'common.untitledDoc': { en: 'Untitled Document', zh: '未命名文档' },
  'common.newDoc': { en: 'New Document', zh: '新文档' },
  'common.newNode': { en: 'New Node', zh: '新节点' },
  'common.emptyNode': { en: '(empty node)', zh: '（空节点）' },
  'common.node': { en: 'Node', zh: '节点' },
  'common.nodes': { en: '{n} nodes', zh: '{n} 节点' },

  // time
  'time.justNow': { en: 'just now', zh: '刚刚' },
  'time.secAgo': { en: '{n}s ago', zh: '{n} 秒前' },
  'time.minAgo': { en: '{n}m ago', zh: '{n} 分钟前' },
  'time.hourAgo': { en: '{n}h ago', zh: '{n} 小时前' },
  'time.dayAgo': { en: '{n}d ago', zh: '{n} 天前' },

  // topbar
  'topbar.outline': { en: 'Outline', zh: '大纲' },
  'topbar.new': { en: 'New', zh: '新建' },
  'topbar.new.tooltip': { en: 'New document (Ctrl+N)', zh: '新建文档 (Ctrl+N)' },
  'topbar.open': { en: 'Open', zh: '打开' },
  'topbar.open.tooltip': { en: 'Open a file or a recent document', zh: '打开文件或最近文档' },
  'topbar.save': { en: 'Save', zh: '保存' },
  'topbar.save.tooltip': { en: 'Save (Ctrl+S)', zh: '保存 (Ctrl+S)' },
  'topbar.undo.tooltip': { en: 'Undo (Ctrl+Z)', zh: '撤销 (Ctrl+Z)' },
  'topbar.redo.tooltip': { en: 'Redo (Ctrl+Shift+Z)', zh: '重做 (Ctrl+Shift+Z)' },
  'topbar.cmdPalette.tooltip': { en: 'Command palette (Ctrl+K)', zh: '命令面板 (Ctrl+K)' },
  'topbar.fit': { en: 'Fit', zh: '适应' },
  'topbar.fit.tooltip': { en: 'Fit to window (Ctrl+0)', zh: '适应窗口 (Ctrl+0)' },
  'topbar.sample': { en: 'Samples', zh: '示例' },
  'topbar.sampleDefault': { en: 'Default sample', zh: '默认示例' },
  'topbar.stress': { en: 'Stress {n}', zh: '压测 {n}' },
  'topbar.theme.tooltip': { en: 'Toggle light / dark theme', zh: '切换浅色 / 深色主题' },
  'topbar.history.tooltip': { en: 'History snapshots (Ctrl+Shift+H)', zh: '历史快照 (Ctrl+Shift+H)' },
  'topbar.aiSettings.tooltip': { en: 'AI settings (Ctrl+Shift+I)', zh: 'AI 设置 (Ctrl+Shift+I)' },
  'topbar.settings.tooltip': { en: 'Preferences', zh: '偏好设置' },
  'topbar.inspector.tooltip': { en: 'Node properties', zh: '节点属性' },

  // open
  'open.fromDisk': { en: 'Open from disk…', zh: '从磁盘打开…' },
  'open.importMarkdown': { en: 'Import Markdown…', zh: '导入 Markdown…' },
  'open.importOpml': { en: 'Import OPML…', zh: '导入 OPML…' },
  'open.importXmind': { en: 'Import XMind…', zh: '导入 XMind…' },
  'open.recentHeader': { en: 'Recent', zh: '最近打开' },
  'open.noRecent': { en: 'No recent files', zh: '暂无最近文件' },
  'open.openRecent': { en: 'Open "{title}" from recent list', zh: '从最近列表打开「{title}」' },
  'open.staleCache': {
    en: 'Cache expired. Please reopen from disk.',
    zh: '此条目缓存已失效，请从磁盘重新打开',
  },
  'open.staleBadge': { en: 'Expired', zh: '已失效' },
  'open.removeRecent': { en: 'Remove from recent list', zh: '从最近列表移除' },
  'open.remove': { en: 'Remove', zh: '移除' },

  // cmd
  'cmd.newDoc': { en: 'New Document', zh: '新建文档' },
  'cmd.openFile': { en: 'Open File…', zh: '打开文件…' },
  'cmd.save': { en: 'Save', zh: '保存' },
  'cmd.exportPng': { en: 'Export PNG', zh: '导出 PNG' },
  'cmd.exportSvg': { en: 'Export SVG', zh: '导出 SVG' },
  'cmd.exportPdf': { en: 'Export PDF', zh: '导出 PDF' },
  'cmd.exportMarkdown': { en: 'Export Markdown', zh: '导出 Markdown' },
  'cmd.exportOpml': { en: 'Export OPML', zh: '导出 OPML' },
  'cmd.fitWindow': { en: 'Fit to Window', zh: '适应窗口' },
  'cmd.toggleTheme': { en: 'Toggle Theme', zh: '切换主题' },
  'cmd.toggleOutline': { en: 'Toggle Outline Panel', zh: '切换大纲面板' },
  'cmd.toggleInspector': { en: 'Toggle Inspector (Properties)', zh: '切换属性面板' },
  'cmd.openHistory': { en: 'Open History…', zh: '打开历史快照…' },
  'cmd.aiSettings': { en: 'AI Settings…', zh: 'AI 设置…' },
  'cmd.aiAssist': { en: 'AI Assistant (select a node)', zh: 'AI 助手（需选中节点）' },
  'cmd.switchLang': { en: 'Switch Language / 切换语言', zh: '切换语言 / Switch Language' },
  'cmd.centerNode': { en: 'Center Node', zh: '居中节点' },
  'cmd.placeholder': { en: 'Search nodes or commands…', zh: '搜索节点或命令…' },
  'cmd.noMatch': { en: 'No results', zh: '无结果' },
  'cmd.group.node': { en: 'Node', zh: '节点' },
  'cmd.group.command': { en: 'Command', zh: '命令' },
  'cmd.group.file': { en: 'File', zh: '文件' },
  'cmd.group.view': { en: 'View', zh: '视图' },

  // search
  'search.noMatch': { en: 'No match', zh: '无匹配' },
  'search.placeholder': { en: 'Search node text and notes…', zh: '搜索节点文字与备注…' },
  'search.prev': { en: 'Previous (Shift+Enter)', zh: '上一个 (Shift+Enter)' },
  'search.next': { en: 'Next (Enter)', zh: '下一个 (Enter)' },
  'search.close': { en: 'Close (Esc)', zh: '关闭 (Esc)' },

  // outline
  'outline.title': { en: 'Outline', zh: '大纲' },
  'outline.expand': { en: 'Expand', zh: '展开' },
  'outline.collapse': { en: 'Collapse', zh: '折叠' },
  'outline.dropFloating': { en: 'Drop here → new floating topic', zh: '拖到这里 → 新建自由主题' },

  // inspector
  'inspector.title': { en: 'Node Properties', zh: '节点属性' },
  'inspector.text': { en: 'Text', zh: '文字' },
  'inspector.image': { en: 'Image', zh: '图片' },
  'inspector.addImage': { en: 'Add Image…', zh: '添加图片…' },
  'inspector.removeImage': { en: 'Remove Image', zh: '移除图片' },
  'inspector.imageWidth': { en: 'Width', zh: '宽度' },
  'inspector.imagePaste': { en: 'or Ctrl+V to paste', zh: '或 Ctrl+V 粘贴' },
  'inspector.icon': { en: 'Icon', zh: '图标' },
  'inspector.noIcon': { en: 'None', zh: '无' },
  'inspector.changeIcon': { en: 'Change Icon…', zh: '更换图标…' },
  'inspector.selectIcon': { en: 'Select Icon…', zh: '选择图标…' },
  'inspector.clearIcon': { en: 'Clear Icon', zh: '清除图标' },
  'inspector.palette': { en: 'Color Scheme', zh: '配色方案' },
  'inspector.nodeColor': { en: 'Node Color', zh: '节点颜色' },
  'inspector.defaultColor': { en: 'Default (follow theme)', zh: '默认（跟随主题）' },
  'inspector.branchColor': { en: 'Branch {i}', zh: '分支色 {i}' },
  'inspector.task': { en: 'Task', zh: '任务' },
  'inspector.taskDone': { en: 'Done', zh: '已完成' },
  'inspector.taskTodo': { en: 'To-do', zh: '待办' },
  'inspector.markTask': { en: 'Mark as Task', zh: '标记为任务' },
  'inspector.noPriority': { en: 'No priority', zh: '无优先级' },
  'inspector.noPriorityShort': { en: 'None', zh: '无' },
  'inspector.prioHigh': { en: 'High (Urgent)', zh: '高（紧急）' },
  'inspector.prioMed': { en: 'Medium', zh: '中' },
  'inspector.prioLow': { en: 'Low', zh: '低' },
  'inspector.position': { en: 'Position', zh: '位置' },
  'inspector.manualPos': { en: 'Manually positioned ({x}, {y})', zh: '该节点已自由定位（{x}, {y}）' },
  'inspector.resetLayout': { en: 'Reset to Auto Layout', zh: '恢复自动布局' },
  'inspector.note': { en: 'Notes', zh: '备注' },
  'inspector.notePlaceholder': { en: 'Add notes for this node…', zh: '为该节点添加备注…' },

  // settings
  'settings.title': { en: 'Preferences', zh: '偏好设置' },
  'settings.autosave': { en: 'Autosave', zh: '自动保存' },
  'settings.autosaveHint': {
    en: 'Periodically keeps a copy of the current document for crash recovery',
    zh: '定期保存当前文档的副本，用于崩溃恢复',
  },
  'settings.fontSize': { en: 'Node Font Size', zh: '节点字号' },
  'settings.fontSizeHint': { en: 'Font size of topic text on the canvas', zh: '画布上节点文字的字号' },
  'settings.recent': { en: 'Recent Files', zh: '最近文件' },
  'settings.recentHint': { en: 'How many entries the recent list keeps', zh: '最近列表保留的条目数' },
  'settings.recentCount': { en: '{v} items', zh: '{v} 条' },
  'settings.clearRecentConfirm': {
    en: 'Clear the recent files list? This cannot be undone.',
    zh: '清空最近文件列表？此操作不可撤销。',
  },
  'settings.clearRecent': { en: 'Clear Recent Files', zh: '清空最近文件' },
  'settings.other': { en: 'Other', zh: '其他' },
  'settings.resetDefaults': { en: 'Reset to Defaults', zh: '恢复默认' },
  'settings.footerHint': { en: 'Changes take effect immediately', zh: '修改即时生效' },
  'settings.language': { en: 'Language', zh: '语言' },
  'settings.languageHint': { en: 'Language of the interface', zh: '界面显示语言' },
  'settings.off': { en: 'Off', zh: '关闭' },
  'settings.everyNSec': { en: 'Every {n}s', zh: '每 {n} 秒' },
  'settings.everyNMin': { en: 'Every {n}m', zh: '每 {n} 分钟' },

  // history
  'history.title': { en: 'History Snapshots', zh: '历史快照' },
  'history.empty': { en: 'No snapshots yet', zh: '暂无快照' },
  'history.emptyHint': {
    en: 'Snapshots are taken when a document is opened or saved',
    zh: '打开或保存文档时会自动生成快照',
  },
  'history.restore': { en: 'Restore', zh: '恢复' },
  'history.restoreTooltip': {
    en: 'Restore this snapshot into the current tab',
    zh: '将此快照恢复到当前标签',
  },
  'history.deleteTooltip': { en: 'Delete this snapshot', zh: '删除此快照' },
  'history.restoring': { en: 'Restoring the snapshot…', zh: '正在恢复快照…' },
  'history.deleting': { en: 'Deleting the snapshot…', zh: '正在删除快照…' },
  'history.footerHint': { en: 'Up to 20 snapshots are kept per document', zh: '每个文档最多保留 20 个快照' },
  'history.clearAll': { en: 'Clear All', zh: '全部清空' },
  'history.clearConfirm': {
    en: 'Clear all snapshots for this document? This cannot be undone.',
    zh: '清空该文档的所有历史快照？此操作不可撤销。',
  },
  'history.corruptedAlert': { en: 'Snapshot is corrupted or missing.', zh: '快照已损坏或丢失。' },
  'history.tooLarge': {
    en: "This map is too large to keep snapshots in the browser's storage",
    zh: '此导图过大，无法在浏览器存储中保留快照',
  },
  'history.notKept': {
    en: 'The latest snapshot of this map could not be kept: {error}',
    zh: '此导图的最新快照未能保存：{error}',
  },
  'history.storageFull': { en: "the browser's storage is full", zh: '浏览器存储空间已满' },
  'history.snapshot.manual': { en: 'Manual Save', zh: '手动保存' },
  'history.snapshot.open': { en: 'Document Opened', zh: '打开文档' },
  'history.snapshot.preRestore': { en: 'Auto Backup (pre-restore)', zh: '恢复前自动备份' },

  // tab
  'tab.ariaLabel': { en: 'Document tabs', zh: '文档标签' },
  'tab.unsaved': { en: 'Unsaved changes', zh: '有未保存的改动' },
  'tab.closeConfirm': {
    en: 'This tab has unsaved changes. Close anyway?',
    zh: '该标签有未保存的改动，确认关闭？',
  },
  'tab.closeWindowConfirm': {
    en: 'Some tabs have unsaved changes. Close anyway?',
    zh: '有标签存在未保存的改动，确认关闭？',
  },
  'tab.close': { en: 'Close tab', zh: '关闭标签' },
  'tab.newTab': { en: 'New tab', zh: '新建标签' },
  'tab.newTabAria': { en: 'New document tab', zh: '新建文档标签' },

  // node
  'node.centerTopic': { en: 'Central Topic', zh: '中心主题' },
  'node.task': { en: 'Task', zh: '任务' },
  'node.viewNote': { en: 'View note', zh: '查看备注' },
  'node.addChild': { en: 'Add child node', zh: '添加子节点' },
  'node.addChildTooltip': { en: 'Add Child Node (Tab)', zh: '添加子节点 (Tab)' },

  // note
  'note.ariaLabel': { en: 'Node Notes', zh: '节点备注' },
  'note.title': { en: 'Notes', zh: '备注' },
  'note.placeholder': { en: 'Add notes for this node…', zh: '为该节点添加备注…' },
  'note.footerHint': { en: 'Esc cancel · Ctrl+Enter save', zh: 'Esc 取消 · Ctrl+Enter 保存' },

  // link
  'link.ariaLabel': { en: 'Insert Link', zh: '插入链接' },
  'link.text': { en: 'Text', zh: '文本' },
  'link.textPlaceholder': { en: 'Link text', zh: '链接文本' },
  'link.footerHint': { en: 'Enter to insert · Esc to cancel', zh: 'Enter 插入 · Esc 取消' },
  'link.insert': { en: 'Insert', zh: '插入' },

  // icon
  'icon.ariaLabel': { en: 'Icon picker', zh: '图标选择器' },
  'icon.recent': { en: 'Recent', zh: '最近使用' },
  'icon.emptyCategory': { en: 'No icons in this category', zh: '该分类暂无图标' },
  'icon.clear': { en: 'Clear Icon', zh: '清除图标' },
  'icon.escHint': { en: 'Esc to close', zh: 'Esc 关闭' },
  'icon.cat.common': { en: 'Common', zh: '常用' },
  'icon.cat.face': { en: 'Faces', zh: '表情' },
  'icon.cat.nature': { en: 'Nature', zh: '自然' },
  'icon.cat.food': { en: 'Food', zh: '食物' },
  'icon.cat.activity': { en: 'Activity', zh: '运动' },
  'icon.cat.travel': { en: 'Travel', zh: '出行' },
  'icon.cat.objects': { en: 'Objects', zh: '物品' },
  'icon.cat.symbols': { en: 'Symbols', zh: '符号' },

  // palette
  'palette.daylight': { en: 'Daylight', zh: '晨光' },
  'palette.forest': { en: 'Forest', zh: '森林' },
  'palette.ocean': { en: 'Ocean', zh: '海洋' },
  'palette.sunset': { en: 'Sunset', zh: '日落' },
  'palette.mono': { en: 'Mono', zh: '素雅' },

  // hud
  'hud.frameTime': { en: 'Frame', zh: '帧耗时' },
  'hud.longFrame': { en: 'Long %', zh: '长帧占比' },
  'hud.nodeCount': { en: 'Nodes', zh: '节点数' },
  'hud.scale': { en: 'Scale', zh: '缩放' },

  // status
  'status.nodes': { en: 'Nodes {n}', zh: '节点 {n}' },
  'status.rendered': { en: 'Rendered {n}', zh: '渲染 {n}' },
  'status.zoom': { en: 'Zoom {pct}%', zh: '缩放 {pct}%' },
  'status.selected': { en: 'Selected {n}', zh: '选中 {n}' },
  'status.keyHint': {
    en: 'Tab child · Enter sibling · F2 edit · Del delete',
    zh: 'Tab 子节点 · Enter 同级 · F2 编辑 · Del 删除',
  },
  'status.shortcuts': { en: 'Keyboard shortcuts', zh: '快捷键' },

  // canvas
  'canvas.openFailed': { en: 'Failed to open: {error}', zh: '打开失败：{error}' },
  'canvas.saveFailed': { en: 'Failed to save: {error}', zh: '保存失败：{error}' },
  'canvas.staleCacheAlert': {
    en: 'The cached copy has expired or is corrupted. Please reopen from disk.',
    zh: '该最近文件的缓存已失效或损坏，请从磁盘重新打开。',
  },
  'canvas.importFailed': { en: '{format} import failed: {error}', zh: '{format} 导入失败：{error}' },
  'canvas.imagePasteFailed': {
    en: 'The picture on the clipboard could not be added: {error}',
    zh: '无法添加剪贴板中的图片：{error}',
  },
  'canvas.pdfExportFailed': { en: 'PDF export failed: {error}', zh: 'PDF 导出失败：{error}' },
  'canvas.pngExportFailed': { en: 'PNG export failed: {error}', zh: 'PNG 导出失败：{error}' },
  'canvas.exporting': { en: 'Exporting {format}…', zh: '正在导出 {format}…' },

  // autosave
  'autosave.recoverTitle': { en: 'Untitled Document', zh: '未命名文档' },
  'autosave.recoverPrompt': {
    en: 'An auto-saved document "{title}" from {age} was found. Recover it?\n\nOK to recover, Cancel to discard.',
    zh: '检测到 {age} 自动保存的未提交文档"{title}"，是否恢复？\n\n点确定恢复，点取消放弃此快照。',
  },
  'autosave.recoverPromptUndated': {
    en: 'An auto-saved document "{title}" was found. Recover it?\n\nOK to recover, Cancel to discard.',
    zh: '检测到自动保存的未提交文档"{title}"，是否恢复？\n\n点确定恢复，点取消放弃此快照。',
  },
  'autosave.noCrashCopy': {
    en: '"{title}" has no crash copy: the storage is full. Save it to a file to keep your changes.',
    zh: '"{title}"没有崩溃恢复副本：存储空间已满。请保存到文件以保留更改。',
  },
  'autosave.noCrashCopyFailed': {
    en: '"{title}" has no crash copy: {error}. Save it to a file to keep your changes.',
    zh: '"{title}"没有崩溃恢复副本：{error}。请保存到文件以保留更改。',
  },

  // ai
  'ai.title': { en: 'AI Assistant', zh: 'AI 助手' },
  'ai.nodeHint': { en: 'Node: {text}', zh: '节点：{text}' },
  'ai.notConfigured': { en: 'No AI Provider configured.', zh: '尚未配置 AI Provider。' },
  'ai.goToSettings': { en: 'Go to AI Settings', zh: '前往 AI 设置' },
  'ai.expand': { en: 'Expand', zh: '扩展子节点' },
  'ai.expandDesc': { en: 'Generate child topics for this node', zh: '为该节点生成子主题' },
  'ai.generate': { en: 'Generate', zh: '按指令生成' },
  'ai.generateDesc': { en: 'Generate child topics from an instruction', zh: '根据指令生成子节点' },
  'ai.summarize': { en: 'Summarize', zh: '总结' },
  'ai.summarizeDesc': { en: "Summarize this node's subtree into its text", zh: '把子树总结为该节点的文字' },
  'ai.rewrite': { en: 'Rewrite', zh: '改写' },
  'ai.rewriteDesc': { en: "Rewrite this node's text in a chosen style", zh: '以选定的风格改写节点文字' },
  'ai.back': { en: '← Back', zh: '← 返回' },
  'ai.promptLabel': { en: 'Instruction', zh: '指令' },
  'ai.promptPlaceholder': { en: 'e.g. List five risks of this plan', zh: '例如：列出该方案的五个风险' },
  'ai.generating': { en: 'Generating…', zh: '生成中…' },
  'ai.generateBtn': { en: 'Generate', zh: '生成' },
  'ai.rewriteStyleLabel': { en: 'Style', zh: '风格' },
  'ai.styleConcise': { en: 'Concise', zh: '简洁' },
  'ai.styleFormal': { en: 'Formal', zh: '正式' },
  'ai.styleCasual': { en: 'Casual', zh: '口语' },
  'ai.originalText': { en: 'Original: {text}', zh: '原文：{text}' },
  'ai.rewriting': { en: 'Rewriting…', zh: '改写中…' },
  'ai.rewriteBtn': { en: 'Rewrite', zh: '改写' },
  'ai.statusGenerating': { en: 'Generating… {text}', zh: '正在生成… {text}' },
  'ai.statusRequesting': { en: 'Requesting…', zh: '请求中…' },
  'ai.footerHint': { en: 'Esc to cancel', zh: 'Esc 取消' },
  'ai.addedChildren': { en: 'Added {n} child nodes', zh: '已添加 {n} 个子节点' },
  'ai.parseError': { en: 'Could not parse valid nodes', zh: '未能解析出有效节点' },
  'ai.updatedText': { en: 'Node text updated', zh: '已更新节点文字' },
  'ai.summaryEmpty': { en: 'Summary result is empty', zh: '总结结果为空' },
  'ai.rewrittenText': { en: 'Node text rewritten', zh: '已改写节点文字' },
  'ai.rewriteEmpty': { en: 'Rewrite result is empty', zh: '改写结果为空' },
  'ai.targetGone': {
    en: 'The node no longer exists; nothing was changed',
    zh: '该节点已不存在，未做任何更改',
  },
  'ai.core.mockLabel': { en: 'Mock (Not Configured)', zh: 'Mock（未配置）' },
  'ai.core.mockReply': {
    en: '[Mock Mode] No AI Provider configured or Mock selected. Open AI Settings (gear → AI) and enter endpoint + API Key to enable.',
    zh: '【Mock 模式】当前未配置 AI Provider 或选用了 Mock。请打开 AI 设置（齿轮 → AI），填入 endpoint 与 API Key 后再试。',
  },
  'ai.core.incompleteConfig': {
    en: '[Mock] Provider "{label}" is incomplete (missing endpoint or apiKey). Please complete in AI Settings.',
    zh: '【Mock】Provider "{label}" 配置不完整（缺少 endpoint 或 apiKey），请到 AI 设置补全。',
  },
  'ai.core.anthropicPlaceholder': {
    en: '[Mock] Anthropic adapter coming in M4 Phase 2. "{label}" is currently unavailable.',
    zh: '【Mock】Anthropic 适配器将在 M4 第二波接入，"{label}" 当前不可用。',
  },
  'ai.core.parseFailed': { en: 'Response parse failed', zh: '响应解析失败' },
  'ai.core.aborted': { en: 'Aborted', zh: '已中断' },
  'ai.core.networkError': { en: 'Network error: {error}', zh: '网络错误: {error}' },
  'ai.core.authFailed': { en: 'Auth failed ({status}): {text}', zh: '鉴权失败 ({status}): {text}' },
  'ai.core.rateLimited': { en: 'Rate limited (429): {text}', zh: '限流 (429): {text}' },
  'ai.core.noBody': { en: 'Response has no body', zh: '响应没有 body' },

  // aiSettings
  'aiSettings.title': { en: 'AI Settings', zh: 'AI 设置' },
  'aiSettings.ready': { en: 'Ready', zh: '已就绪' },
  'aiSettings.notConfigured': { en: 'Not configured', zh: '未配置' },
  'aiSettings.readyThisRun': { en: 'Ready for this run', zh: '本次运行可用' },
  'aiSettings.keyringMissing': {
    en: 'No keyring answers on this desktop: the API key is kept for this run only and must be entered again after a restart.',
    zh: '此桌面没有可用的密钥环：API Key 仅在本次运行中保留，重启后需要重新输入。',
  },
  'aiSettings.keyringLocked': {
    en: 'The keyring is locked: the API key is kept for this run only. Unlock the keyring, then enter the key again to keep it.',
    zh: '密钥环已锁定：API Key 仅在本次运行中保留。请解锁密钥环后重新输入以保存。',
  },
  'aiSettings.keyringFailed': {
    en: 'The keyring did not keep the API key ({error}): it is kept for this run only.',
    zh: '密钥环未能保存 API Key（{error}）：仅在本次运行中保留。',
  },
  'aiSettings.providerList': { en: 'Providers', zh: 'Provider 列表' },
  'aiSettings.addNew': { en: '+ Add', zh: '+ 新增' },
  'aiSettings.emptyList': { en: 'No providers yet', zh: '暂无 Provider' },
  'aiSettings.activeTooltip': { en: 'Active provider', zh: '当前使用' },
  'aiSettings.deleteConfirm': {
    en: 'Delete this provider configuration? This cannot be undone.',
    zh: '删除此 Provider 配置？此操作不可撤销。',
  },
  'aiSettings.welcomeTitle': { en: 'Set up an AI provider', zh: '配置 AI Provider' },
  'aiSettings.welcomeText': {
    en: 'Add an OpenAI-compatible service with its endpoint, API key and model.',
    zh: '添加一个兼容 OpenAI 的服务，填写 endpoint、API Key 与模型。',
  },
  'aiSettings.nameLabel': { en: 'Name', zh: '名称' },
  'aiSettings.namePlaceholder': { en: 'e.g. My OpenAI', zh: '例如：我的 OpenAI' },
  'aiSettings.typeLabel': { en: 'Type', zh: '类型' },
  'aiSettings.kindOpenai': { en: 'OpenAI-compatible', zh: 'OpenAI 兼容' },
  'aiSettings.kindAnthropic': { en: 'Anthropic', zh: 'Anthropic' },
  'aiSettings.kindMock': { en: 'Mock', zh: 'Mock' },
  'aiSettings.newProvider': { en: 'New Provider', zh: '新 Provider' },
  'aiSettings.endpointHint': {
    en: 'Base address; /v1/chat/completions is appended',
    zh: '基础地址，会自动追加 /v1/chat/completions',
  },
  'aiSettings.modelLabel': { en: 'Model', zh: '模型' },
  'aiSettings.modelHint': { en: 'Model name, e.g. gpt-4o-mini', zh: '模型名称，例如 gpt-4o-mini' },
  'aiSettings.anthropicNotice': {
    en: 'The Anthropic adapter is not available yet.',
    zh: 'Anthropic 适配器暂不可用。',
  },
  'aiSettings.mockNotice': {
    en: 'Mock mode replies with a fixed text and sends nothing.',
    zh: 'Mock 模式返回固定文本，不发送任何请求。',
  },
  'aiSettings.setActive': { en: 'Set as Active', zh: '设为当前' },
  'aiSettings.activeBadge': { en: 'Active', zh: '当前使用' },
  'aiSettings.testing': { en: 'Testing…', zh: '测试中…' },
  'aiSettings.testConnection': { en: 'Test Connection', zh: '测试连接' },
  'aiSettings.providerNotFound': { en: 'Provider instance not found', zh: '未找到 Provider 实例' },
  'aiSettings.testSuccess': {
    en: 'Connected · Response: {response}{tokens}',
    zh: '连通成功 · 返回：{response}{tokens}',
  },
  'aiSettings.testException': { en: 'Error · {error}', zh: '异常 · {error}' },
  'aiSettings.typeMeta': { en: 'Type: {kind}', zh: '类型：{kind}' },

  // shortcuts
  'shortcuts.title': { en: 'Keyboard Shortcuts', zh: '快捷键' },
  'shortcuts.macHint': { en: 'On macOS, Ctrl = ⌘', zh: 'macOS 上 Ctrl = ⌘' },
  'shortcuts.group.file': { en: 'File / Tabs', zh: '文件 / 标签' },
  'shortcuts.group.node': { en: 'Node', zh: '节点' },
  'shortcuts.group.richText': { en: 'Rich Text (while editing node text)', zh: '富文本（编辑节点文字时）' },
  'shortcuts.group.undo': { en: 'Undo / Selection', zh: '撤销 / 选择' },
  'shortcuts.group.view': { en: 'View', zh: '视图' },
  'shortcuts.group.search': { en: 'Search & Tools', zh: '搜索与工具' },
  'shortcuts.group.nav': { en: 'Navigation', zh: '导航' },
  'shortcuts.group.help': { en: 'Help', zh: '帮助' },
  'shortcuts.newDocTab': { en: 'New document in a new tab', zh: '新建文档（新标签）' },
  'shortcuts.newTab': { en: 'New tab', zh: '新建标签' },
  'shortcuts.closeTab': { en: 'Close tab', zh: '关闭标签' },
  'shortcuts.closeTabHint': { en: 'asks first when unsaved', zh: '未保存时先确认' },
  'shortcuts.openFile': { en: 'Open file', zh: '打开文件' },
  'shortcuts.save': { en: 'Save', zh: '保存' },
  'shortcuts.addChild': { en: 'Add child node', zh: '添加子节点' },
  'shortcuts.addSibling': { en: 'Add sibling node', zh: '添加同级节点' },
  'shortcuts.addParent': { en: 'Add parent node', zh: '添加父节点' },
  'shortcuts.editText': { en: 'Edit text', zh: '编辑文字' },
  'shortcuts.editTextHint': { en: 'or double-click', zh: '或双击' },
  'shortcuts.escape': { en: 'Finish editing / clear selection', zh: '结束编辑 / 取消选择' },
  'shortcuts.deleteNode': { en: 'Delete node', zh: '删除节点' },
  'shortcuts.toggleCollapse': { en: 'Collapse / expand', zh: '折叠 / 展开' },
  'shortcuts.bold': { en: 'Bold', zh: '加粗' },
  'shortcuts.italic': { en: 'Italic', zh: '斜体' },
  'shortcuts.insertLink': { en: 'Insert link', zh: '插入链接' },
  'shortcuts.undo': { en: 'Undo', zh: '撤销' },
  'shortcuts.redo': { en: 'Redo', zh: '重做' },
  'shortcuts.redoHint': { en: 'or Ctrl+Y', zh: '或 Ctrl+Y' },
  'shortcuts.selectAll': { en: 'Select all', zh: '全选' },
  'shortcuts.multiSelect': { en: 'Add to selection', zh: '多选' },
  'shortcuts.fitWindow': { en: 'Fit to window', zh: '适应窗口' },
  'shortcuts.zoomIn': { en: 'Zoom in', zh: '放大' },
  'shortcuts.zoomInHint': { en: 'or Ctrl+=', zh: '或 Ctrl+=' },
  'shortcuts.zoomOut': { en: 'Zoom out', zh: '缩小' },
  'shortcuts.centerFocus': { en: 'Center the selected node', zh: '居中当前节点' },
  'shortcuts.search': { en: 'Search', zh: '搜索' },
  'shortcuts.searchNext': { en: 'Next match', zh: '下一个匹配' },
  'shortcuts.searchNextHint': { en: 'in the search bar', zh: '在搜索栏中' },
  'shortcuts.searchPrev': { en: 'Previous match', zh: '上一个匹配' },
  'shortcuts.searchPrevHint': { en: 'in the search bar', zh: '在搜索栏中' },
  'shortcuts.cmdPalette': { en: 'Command palette', zh: '命令面板' },
  'shortcuts.cmdPaletteHint': { en: 'search nodes and commands', zh: '搜索节点与命令' },
  'shortcuts.openNote': { en: 'Open note', zh: '打开备注' },
  'shortcuts.openHistory': { en: 'History snapshots', zh: '历史快照' },
  'shortcuts.openAiSettings': { en: 'AI settings', zh: 'AI 设置' },
  'shortcuts.aiAssist': { en: 'AI assistant', zh: 'AI 助手' },
  'shortcuts.navUp': { en: 'Go to the node above', zh: '移到上方节点' },
  'shortcuts.navDown': { en: 'Go to the node below', zh: '移到下方节点' },
  'shortcuts.navLeft': { en: 'Go left', zh: '向左移动' },
  'shortcuts.navRight': { en: 'Go right', zh: '向右移动' },
  'shortcuts.extendSelect': { en: 'Extend the selection', zh: '扩展选择' },
  'shortcuts.openHelp': { en: 'Show shortcuts', zh: '显示快捷键' },
  'shortcuts.openHelpHint': { en: 'when not editing', zh: '非编辑状态下' },

  // sample
  'sample.rootTitle': { en: 'My Mind Map', zh: 'Sorvia' },
  'sample.branch1': { en: 'Product Planning', zh: '产品规划' },
  'sample.branch2': { en: 'Tech Implementation', zh: '技术实现' },
  'sample.branch3': { en: 'Visual Design', zh: '视觉设计' },
  'sample.branch4': { en: 'Growth Strategy', zh: '增长策略' },
  'sample.branch5': { en: 'Operations', zh: '运营节奏' },
  'sample.branch6': { en: 'Team Collaboration', zh: '团队协作' },
  'sample.leaves1': {
    en: 'Product Strategy,User Research,Competitor Analysis,Market Research,Tech Architecture',
    zh: '产品策略,用户研究,竞品分析,市场调研,技术架构',
  },
  'sample.leaves2': {
    en: 'Frontend,Backend,Database,DevOps,Testing',
    zh: '前端开发,后端服务,数据库,部署运维,测试验证',
  },
  'sample.leaves3': {
    en: 'Design Language,Color System,Typography,Motion Guidelines,Component Library',
    zh: '设计语言,配色体系,排版规范,动效准则,组件库',
  },
  'sample.leaves4': {
    en: 'Marketing,Content Ecosystem,Community,Data Analytics,User Growth',
    zh: '运营推广,内容生态,社区运营,数据分析,用户增长',
  },
  'sample.leaves5': {
    en: 'Business Model,Revenue Forecast,Cost Control,Distribution,Partnerships',
    zh: '商业模式,收入预测,成本控制,渠道分销,合作伙伴',
  },
  'sample.stressTitle': { en: 'Stress Test', zh: '性能测试' },
  'sample.stressRoot': { en: 'Stress Test · Target {n} nodes', zh: '性能测试 · 目标 {n} 节点' },
  'sample.stressBranch': { en: 'Branch {i}', zh: '分支 {i}' },

  // io
  'io.unsupportedVersion': { en: 'Unsupported document version', zh: '不支持的文档版本' },
  'io.corruptedRoot': { en: 'Document corrupted: rootId not found', zh: '文档损坏：rootId 不存在' },
  'io.svgMissingDimensions': {
    en: 'SVG missing width/height, cannot rasterize',
    zh: 'SVG 缺少 width/height，无法栅格化',
  },
  'io.svgLoadFailed': { en: 'SVG load failed', zh: 'SVG 加载失败' },
  'io.canvasContextFailed': { en: 'Cannot create canvas 2d context', zh: '无法创建 canvas 2d context' },
  'io.canvasDrawFailed': {
    en: 'A canvas of {width} × {height} pixels could not be drawn (not enough memory?)',
    zh: '无法绘制 {width} × {height} 像素的画布（内存可能不足）',
  },
  'io.pictureTooLarge': {
    en: 'The map is too large for a picture: {width} × {height} pixels even at the smallest legible size',
    zh: '导图过大：即使按最小可读尺寸也有 {width} × {height} 像素，无法生成图片',
  },
  'io.opmlParseFailed': { en: 'OPML parse failed: {error}', zh: 'OPML 解析失败：{error}' },
  'io.xmlEntitiesRefused': {
    en: 'the file declares entities of its own, which are not read',
    zh: '文件自行声明了实体，不予读取',
  },
  'io.opmlMissingBody': { en: 'OPML missing <body>', zh: 'OPML 缺少 <body>' },
  'io.opmlNoOutline': { en: 'OPML has no <outline> elements', zh: 'OPML 没有任何 <outline>' },
  'io.opmlDefaultTitle': { en: 'OPML Import', zh: 'OPML 导入' },
  'io.xmindInvalidZip': {
    en: 'Not a valid XMind file (zip decompression failed: {error})',
    zh: '不是有效的 XMind 文件（zip 解压失败：{error}）',
  },
  'io.xmindMissingContent': {
    en: 'Not a valid XMind file (missing content.json or content.xml; files: {files})',
    zh: '不是有效的 XMind 文件（找不到 content.json 或 content.xml；含：{files}）',
  },
  'io.xmindJsonParseFailed': {
    en: 'content.json parse failed: {error}',
    zh: 'content.json 解析失败：{error}',
  },
  'io.xmindNoSheet': {
    en: 'content.json has no valid sheet or rootTopic',
    zh: 'content.json 没有有效的 sheet 或 rootTopic',
  },
  'io.xmindImportTitle': { en: 'Imported XMind', zh: '导入的 XMind' },
  'io.xmindXmlParseFailed': { en: 'content.xml parse failed: {error}', zh: 'content.xml 解析失败：{error}' },
  'io.xmindXmlNoSheet': { en: 'content.xml has no sheets', zh: 'content.xml 找不到任何 sheet' },
  'io.xmindXmlNoRoot': {
    en: 'content.xml first sheet has no root topic',
    zh: 'content.xml 第一个 sheet 没有 root topic',
  },
} satisfies Record<string, MessagePair>;

export type MessageKey = keyof typeof MESSAGES;
export type Locale = 'zh' | 'en';
export type MessageTable = Readonly<Record<MessageKey, string>>;

function tableOf(locale: Locale): MessageTable {
  const entries = Object.entries(MESSAGES) as [MessageKey, MessagePair][];
  return Object.freeze(Object.fromEntries(entries.map(([key, pair]) => [key, pair[locale]]))) as MessageTable;
}

export const enMessages: MessageTable = tableOf('en');
export const zhMessages: MessageTable = tableOf('zh');
