/*
 * Double-buffers drawing: a memory context with a bitmap the size of the given rectangle, or of
 * the clip box, is offset to target coordinates, and the destructor copies it back and frees it.
 */
#include "mem_dc.h"

CMemDC::CMemDC(HDC target, const RECT* rect) : m_target(target)
{
    if (rect) m_rect = *rect;
    else GetClipBox(target, &m_rect);
    m_dc = CreateCompatibleDC(target);
    m_bitmap = CreateCompatibleBitmap(target, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
    m_oldBitmap = SelectObject(m_dc, m_bitmap);
    SetWindowOrgEx(m_dc, m_rect.left, m_rect.top, nullptr);
}

CMemDC::~CMemDC()
{
    BitBlt(m_target, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, m_dc,
           m_rect.left, m_rect.top, SRCCOPY);
    SelectObject(m_dc, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}
