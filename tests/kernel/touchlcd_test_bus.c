// SPDX-License-Identifier: GPL-2.0
/*
 * Test-only bus for the kernel panel test (not shipped): an SPI controller that takes 8-bit words, as
 * a Raspberry Pi's does, and a GPIO chip of three lines per chip select (reset, data/command,
 * backlight), standing in for the Pi's SPI0 and header pins under the kernel's MIPI DBI panel driver.
 * Every line change and every transfer is appended, with its time, to one text log that debugfs
 * shows as touchlcd-test-bus/log:
 *
 *   G <microseconds> <line> <value>
 *   S <microseconds> <chip select> <speed in Hz> <bytes> <hex...>    (written by the controller)
 *   R <microseconds> <chip select> <bytes>                          (a read: the panel has no MISO)
 */
#include <linux/debugfs.h>
#include <linux/gpio/driver.h>
#include <linux/ktime.h>
#include <linux/module.h>
#include <linux/platform_device.h>
#include <linux/spi/spi.h>
#include <linux/spinlock.h>
#include <linux/vmalloc.h>

#define TESTBUS_CHIP_SELECTS 4
#define TESTBUS_LINES (3 * TESTBUS_CHIP_SELECTS)
#define TESTBUS_LOG_BYTES (32u << 20)

struct testbus {
	struct gpio_chip chip;
	spinlock_t lock;
	int level[TESTBUS_LINES];
	char *log;
	struct debugfs_blob_wrapper blob;
	struct dentry *dir;
};

static u64 testbus_now_us(void)
{
	return ktime_get_ns() / 1000;
}

/* Appends one record; a log that would overflow gets a last line saying so and nothing more. */
static void testbus_append(struct testbus *bus, const char *head, const u8 *bytes, size_t count)
{
	unsigned long flags;
	size_t need = strlen(head) + 2 * count + 2;
	size_t i;

	spin_lock_irqsave(&bus->lock, flags);
	if (bus->blob.size + need + 16 > TESTBUS_LOG_BYTES) {
		if (bus->blob.size + 16 <= TESTBUS_LOG_BYTES)
			bus->blob.size += scnprintf(bus->log + bus->blob.size, 16, "X overflow\n");
		spin_unlock_irqrestore(&bus->lock, flags);
		return;
	}
	memcpy(bus->log + bus->blob.size, head, strlen(head));
	bus->blob.size += strlen(head);
	for (i = 0; i < count; i++) {
		hex_byte_pack(bus->log + bus->blob.size, bytes[i]);
		bus->blob.size += 2;
	}
	bus->log[bus->blob.size++] = '\n';
	spin_unlock_irqrestore(&bus->lock, flags);
}

static int testbus_get_direction(struct gpio_chip *chip, unsigned int offset)
{
	return GPIO_LINE_DIRECTION_OUT;
}

static void testbus_set(struct gpio_chip *chip, unsigned int offset, int value)
{
	struct testbus *bus = gpiochip_get_data(chip);
	char head[48];

	value = !!value;
	if (bus->level[offset] == value)
		return;
	bus->level[offset] = value;
	scnprintf(head, sizeof(head), "G %llu %u %d", testbus_now_us(), offset, value);
	testbus_append(bus, head, NULL, 0);
}

static int testbus_get(struct gpio_chip *chip, unsigned int offset)
{
	struct testbus *bus = gpiochip_get_data(chip);

	return bus->level[offset];
}

static int testbus_direction_output(struct gpio_chip *chip, unsigned int offset, int value)
{
	testbus_set(chip, offset, value);
	return 0;
}

static int testbus_direction_input(struct gpio_chip *chip, unsigned int offset)
{
	return -EINVAL;
}

static int testbus_transfer_one(struct spi_controller *controller, struct spi_device *spi,
				struct spi_transfer *transfer)
{
	struct testbus *bus = spi_controller_get_devdata(controller);
	char head[80];

	if (transfer->rx_buf) {
		memset(transfer->rx_buf, 0, transfer->len);
		scnprintf(head, sizeof(head), "R %llu %u %u", testbus_now_us(), spi->chip_select,
			  transfer->len);
		testbus_append(bus, head, NULL, 0);
	}
	if (transfer->tx_buf) {
		scnprintf(head, sizeof(head), "S %llu %u %u %u ", testbus_now_us(), spi->chip_select,
			  transfer->speed_hz, transfer->len);
		testbus_append(bus, head, transfer->tx_buf, transfer->len);
	}
	return 0;
}

static int testbus_probe(struct platform_device *pdev)
{
	struct spi_controller *controller;
	struct testbus *bus;
	int i, ret;

	controller = devm_spi_alloc_master(&pdev->dev, sizeof(*bus));
	if (!controller)
		return -ENOMEM;
	bus = spi_controller_get_devdata(controller);
	spin_lock_init(&bus->lock);
	bus->log = vmalloc(TESTBUS_LOG_BYTES);
	if (!bus->log)
		return -ENOMEM;
	bus->blob.data = bus->log;
	bus->blob.size = 0;
	for (i = 0; i < TESTBUS_LINES; i++)
		bus->level[i] = -1;

	/* The lines first: the panels on the bus ask for them as they probe. */
	bus->chip.label = "touchlcd-test-bus";
	bus->chip.parent = &pdev->dev;
	bus->chip.owner = THIS_MODULE;
	bus->chip.base = -1;
	bus->chip.ngpio = TESTBUS_LINES;
	bus->chip.get_direction = testbus_get_direction;
	bus->chip.direction_output = testbus_direction_output;
	bus->chip.direction_input = testbus_direction_input;
	bus->chip.set = testbus_set;
	bus->chip.get = testbus_get;
	ret = devm_gpiochip_add_data(&pdev->dev, &bus->chip, bus);
	if (ret)
		goto fail;

	bus->dir = debugfs_create_dir("touchlcd-test-bus", NULL);
	debugfs_create_blob("log", 0400, bus->dir, &bus->blob);
	platform_set_drvdata(pdev, bus);

	controller->dev.of_node = pdev->dev.of_node;
	controller->bus_num = -1;
	controller->num_chipselect = TESTBUS_CHIP_SELECTS;
	controller->bits_per_word_mask = SPI_BPW_MASK(8);
	controller->mode_bits = SPI_CPOL | SPI_CPHA;
	controller->max_speed_hz = 125000000;
	controller->transfer_one = testbus_transfer_one;
	ret = devm_spi_register_controller(&pdev->dev, controller);
	if (ret)
		goto fail_debugfs;
	return 0;

fail_debugfs:
	debugfs_remove_recursive(bus->dir);
fail:
	vfree(bus->log);
	return ret;
}

static int testbus_remove(struct platform_device *pdev)
{
	struct testbus *bus = platform_get_drvdata(pdev);

	debugfs_remove_recursive(bus->dir);
	vfree(bus->log);
	return 0;
}

static const struct of_device_id testbus_of_match[] = {
	{ .compatible = "touchlcd,test-bus" },
	{}
};
MODULE_DEVICE_TABLE(of, testbus_of_match);

static struct platform_driver testbus_driver = {
	.driver = {
		.name = "touchlcd-test-bus",
		.of_match_table = testbus_of_match,
	},
	.probe = testbus_probe,
	.remove = testbus_remove,
};
module_platform_driver(testbus_driver);

MODULE_DESCRIPTION("Recording SPI controller and GPIO lines for the touchlcd kernel panel test");
MODULE_LICENSE("GPL");
