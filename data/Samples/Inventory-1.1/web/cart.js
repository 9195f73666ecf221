// cart.js - the shopping cart of the web shop
'use strict';

const cart = {
  lines: [],

  add(sku, quantity, price) {
    const line = this.lines.find((l) => l.sku === sku);
    if (line) {
      line.quantity += quantity;
    } else {
      this.lines.push({ sku, quantity, price });
    }
    this.render();
  },

  remove(sku) {
    this.lines = this.lines.filter((l) => l.sku !== sku);
    this.render();
  },

  setQuantity(sku, quantity) {
    if (quantity <= 0) {
      this.remove(sku);
      return;
    }
    const line = this.lines.find((l) => l.sku === sku);
    if (line) {
      line.quantity = quantity;
      this.render();
    }
  },

  total() {
    return this.lines.reduce((sum, l) => sum + l.quantity * l.price, 0);
  },

  render() {
    const list = document.getElementById('cart');
    list.innerHTML = '';
    for (const l of this.lines) {
      const item = document.createElement('li');
      item.textContent = l.sku + ' x ' + l.quantity;
      list.appendChild(item);
    }
    document.getElementById('total').textContent = this.total().toFixed(2);
  },
};

window.cart = cart;
